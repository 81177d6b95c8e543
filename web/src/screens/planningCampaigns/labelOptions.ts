import type { EntityRecord } from '../../core/coreTypes';
import { getStoreByName } from '../../data/stores/storeRegistry';

/** The distinct labels of a store's first 500 records that pass the test, sorted. */
export async function labelOptions(storeName: string, keep: (r: EntityRecord) => boolean = () => true): Promise<{ label: string; value: string }[]> {
  const store = getStoreByName(storeName);
  if (!store) return [];
  try {
    const answer = await store.getAll(500, 1);
    const labels = new Set<string>();
    for (const id of answer.itemIds) {
      const r = store.getById(id);
      if (r && keep(r) && typeof r.Label === 'string' && r.Label !== '') labels.add(r.Label);
    }
    return [...labels].sort((a, b) => a.localeCompare(b, undefined, { sensitivity: 'base' })).map((l) => ({ label: l, value: l }));
  } catch {
    return [];
  }
}
