import type { EntityRecord } from '../../core/coreTypes';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { lowerFirst } from '../../utils/lowerFirst';
import { upperFirst } from '../../utils/upperFirst';

/**
 * A record's value at a field path: "Label", or "Client.Name" (or "client.Name", as relation
 * paths are written), where each relation step follows its foreign key ("ClientId") into that
 * relation's store; a record already holding
 * the related record under the step's name is read directly.
 */
export function readFieldPath(record: EntityRecord | undefined, path: string): unknown {
  const steps = path.split('.');
  let current: EntityRecord | undefined = record;
  for (let i = 0; i < steps.length - 1 && current; i++) {
    const step = steps[i]!;
    const nested = current[step];
    if (nested && typeof nested === 'object') {
      current = nested as EntityRecord;
      continue;
    }
    const key = current[`${upperFirst(step)}Id`] ?? current[`${step}Id`];
    current = typeof key === 'string' && key ? getStoreByName(lowerFirst(step))?.getById(key) : undefined;
  }
  return current ? current[steps[steps.length - 1]!] : undefined;
}
