import type { EntityRecord } from '../../../core/coreTypes';
import { entityRequestBatcher } from '../../../data/batching/entityRequestBatcher';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import type { RelationStep } from '../config/TableConfiguration';
import { lowerFirst } from '../../../utils/lowerFirst';

/** The relation a foreign key names: "PayingClientId" → "payingClient". */
function relationName(fk: string): string {
  const base = fk.endsWith('Id') ? fk.slice(0, -2) : fk;
  return lowerFirst(base);
}

/**
 * Walks the chain from the record over the stores' caches and asks the request batcher for
 * the first missing record, with the rest of the chain as its one expand path, so the whole
 * chain arrives in one answer. Stops at an empty foreign key.
 */
export function resolveRelationChain(chain: readonly RelationStep[], record: EntityRecord): void {
  let current: EntityRecord = record;
  for (let i = 0; i < chain.length; i++) {
    const step = chain[i]!;
    const id = current[step.fk];
    if (typeof id !== 'string' || id === '') return;
    const found = getStoreByName(step.store)?.getById(id);
    if (!found) {
      const rest = chain.slice(i + 1).map((s) => relationName(s.fk));
      entityRequestBatcher.requestEntityById(step.store, id, rest.length > 0 ? [rest.join('.')] : []);
      return;
    }
    current = found;
  }
}
