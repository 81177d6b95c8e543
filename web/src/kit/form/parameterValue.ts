import { callCore } from '../../core/callCore';
import { hasStore } from '../../data/stores/storeRegistry';

/** The typed value of a company parameter from the parameter store (undefined when it has none). */
export function parameterValue(key: string): unknown {
  if (!hasStore('parameter')) return undefined;
  const value = callCore<unknown>('parameterTypedValue', 'parameter', key);
  return value === null ? undefined : value;
}
