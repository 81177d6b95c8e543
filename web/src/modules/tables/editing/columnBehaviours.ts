// The per-row edit rules and the suggestion sources catalogues name, resolved as cell editors
// are: a name with nothing here leaves the column read-only or without suggestions.
import type { EntityRecord } from '../../../core/coreTypes';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import * as coreOps from '../../../core/ops.generated';

type EditablePredicate = (record: EntityRecord) => boolean;
type SuggestionsProvider = (query: string, record: EntityRecord) => Promise<string[]>;

const hasNoId = (record: EntityRecord) => record.Id === undefined || record.Id === null || record.Id === '';

// The depot of a depot stock row and the vehicle of a vehicle stock row are chosen once, when
// the row is made: every row already saved or created keeps its own.
const PREDICATES = new Map<string, EditablePredicate>([
  ['isDepotEditable', hasNoId],
  ['isVehicleEditable', hasNoId],
]);

/** The stored locations of depot stock rows containing the text: one request of five, grouped by location. */
async function articleDepotLocationSuggestions(query: string): Promise<string[]> {
  const store = getStoreByName('articleDepot');
  const search = coreOps.createFilterSuggestionsFetcher('articleDepot', 'Location', query, 1);
  if (!store || !search) return [];
  try {
    const { data } = await store.fetchRaw({ pageSize: 5, page: 1, filterTree: search.filter, groupBy: search.groupBy });
    return data.map((row) => row.Location).filter((l): l is string => typeof l === 'string' && l !== '');
  } catch {
    return [];
  }
}

const PROVIDERS = new Map<string, SuggestionsProvider>([['articleDepotLocationSuggestions', articleDepotLocationSuggestions]]);

/** An edit rule catalogues name; undefined for a name with no rule here. */
export function resolveEditablePredicate(name: string): EditablePredicate | undefined {
  return PREDICATES.get(name);
}

/** A suggestion source catalogues name; undefined for a name with none here. */
export function resolveSuggestionsProvider(name: string): SuggestionsProvider | undefined {
  return PROVIDERS.get(name);
}
