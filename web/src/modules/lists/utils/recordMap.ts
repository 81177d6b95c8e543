import type { EntityRecord } from '../../../core/coreTypes';

/** Records by their text `Id`, in order; records without a text id are left out. */
export function recordMap(records: Iterable<EntityRecord>): Map<string, EntityRecord> {
  const map = new Map<string, EntityRecord>();
  for (const r of records) if (typeof r.Id === 'string') map.set(r.Id, r);
  return map;
}
