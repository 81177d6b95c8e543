import type { EntityRecord } from '../../core/coreTypes';

export interface FieldCondition {
  field: string;
  value: unknown;
}

/** The records matching every {field, value} (strict equality); none when a value is null or missing. */
export function filterCacheByFields(cache: Iterable<EntityRecord>, conditions: FieldCondition[]): EntityRecord[] {
  if (conditions.some((c) => c.value === null || c.value === undefined)) return [];
  const out: EntityRecord[] = [];
  for (const record of cache) if (conditions.every((c) => record[c.field] === c.value)) out.push(record);
  return out;
}
