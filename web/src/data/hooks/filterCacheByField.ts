import type { EntityRecord } from '../../core/coreTypes';
import { filterCacheByFields } from './filterCacheByFields';

/** The records whose field equals value; none when value is null or missing. */
export function filterCacheByField(cache: Iterable<EntityRecord>, field: string, value: unknown): EntityRecord[] {
  return filterCacheByFields(cache, [{ field, value }]);
}
