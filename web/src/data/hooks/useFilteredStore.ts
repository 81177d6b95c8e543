import type { EntityRecord } from '../../core/coreTypes';
import type { EntityStore } from '../stores/EntityStore';
import { useFilteredStoreByFields } from './useFilteredStoreByFields';

/** The cached records whose field equals value, live. */
export function useFilteredStore(store: EntityStore | undefined, field: string, value: unknown): readonly EntityRecord[] {
  return useFilteredStoreByFields(store, [{ field, value }]);
}
