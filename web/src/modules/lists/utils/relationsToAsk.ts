// The relations a list page asks the server for. The cells read related records from the
// stores' caches by foreign key (and ask the request batcher for a missing one), so a relation
// whose store already holds every record adds nothing they show: the appointments' agencies
// were a quarter of each page's answer, for the three records the cache had since sign-in.
import type { EntityStore } from '../../../data/stores/EntityStore';
import { lowerFirst } from '../../../utils/lowerFirst';

/**
 * `relations` without the top-level ones whose store's cache is complete and that no longer
 * path goes through ("SiteClient" stays while "SiteClient.Client" is asked). The store of a
 * relation is the one `navigationToStore` names, else the relation's own name.
 */
export function relationsToAsk(
  relations: readonly string[],
  navigationToStore: Record<string, string> | null | undefined,
  storeOf: (name: string) => EntityStore | undefined,
): string[] {
  return relations.filter((relation) => {
    if (relation.includes('.')) return true;
    if (relations.some((other) => other.startsWith(`${relation}.`))) return true;
    const store = storeOf(navigationToStore?.[relation] ?? lowerFirst(relation));
    return store === undefined || !store.isCacheComplete();
  });
}
