import type { EntityRecord, FilterGroup } from '../../core/coreTypes';
import type { FieldValueOption } from '../../core/types/sheets';
import type { EntityStore } from '../../data/stores/EntityStore';
import * as coreOps from '../../modules/installedBase/coreOps';

export type { FieldValueOption } from '../../core/types/sheets';

/**
 * Options made of one field's values: one page of up to 500 records of the store (the rules
 * joined by AND when given), each record's non-blank text giving one option (equal values
 * are not merged), in the product's collation.
 */
export function makeFieldValueOptionsLoader(
  stores: { getStoreByName: (name: string) => EntityStore | undefined },
  endpoint: string,
  field: string,
  rules?: readonly unknown[] | null,
): () => Promise<FieldValueOption[]> {
  return async () => {
    const store = stores.getStoreByName(endpoint);
    if (!store) return [];
    const filterTree = rules && rules.length > 0 ? ({ Operator: 'AND', Conditions: [...rules] } as FilterGroup) : null;
    const page = await store.getAll(500, 1, filterTree);
    const records = page.itemIds.map((id) => store.getById(id)).filter((r): r is EntityRecord => r !== undefined);
    return coreOps.fieldValueOptions(records, field);
  };
}
