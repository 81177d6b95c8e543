import { hasStore } from '../../../data/stores/storeRegistry';
import { FILTER_TYPES } from '../../tables/filters/FILTER_TYPES';
import type { FilterSpec } from '../../tables/filters/FilterSpec';

const SELECT_LIKE: readonly string[] = [FILTER_TYPES.SELECT, FILTER_TYPES.MULTISELECT, FILTER_TYPES.PREDEFINED];

/** The field's choices are records of a registered store (searched on the server), not its own options. */
export function isStoreBacked(spec: FilterSpec): boolean {
  return !!spec.storeName && SELECT_LIKE.includes(spec.type) && hasStore(spec.storeName);
}
