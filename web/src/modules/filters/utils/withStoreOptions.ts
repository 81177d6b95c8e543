// Choices of a select-like filter whose values are records of a store: the store's cached
// records become the field's options, so the lists and chips show their labels.
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { FILTER_TYPES } from '../../tables/filters/FILTER_TYPES';
import type { FilterSpec } from '../../tables/filters/FilterSpec';
import { storeRecordLabel } from '../../../kit/search/storeRecordLabel';

const PRELOADED = 200;
const SELECT_LIKE: readonly string[] = [FILTER_TYPES.SELECT, FILTER_TYPES.MULTISELECT, FILTER_TYPES.PREDEFINED];

/** A copy of the field with its store's records as options; the field itself when no store serves it. */
export function withStoreOptions(spec: FilterSpec): FilterSpec {
  if (!spec.storeName || !SELECT_LIKE.includes(spec.type)) return spec;
  const store = getStoreByName(spec.storeName);
  if (!store) return spec;
  const records = store.getItems().slice(0, PRELOADED);
  const options = records.map((r) => ({ value: String(r.Id), label: storeRecordLabel(spec.storeName!, r) }));
  return { ...spec, options };
}
