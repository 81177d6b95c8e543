import { hasStore } from '../../data/stores/storeRegistry';
import * as coreOps from '../../core/ops.generated';

/** The typed value of a company parameter from the parameter store (undefined when it has none). */
export function parameterValue(key: string): unknown {
  if (!hasStore('parameter')) return undefined;
  const value = coreOps.parameterTypedValue('parameter', key);
  return value === null ? undefined : value;
}
