// The stores the page saves and reverts beside the parameters: each reference table's and
// the free-field labels'.
import type { EntityStore } from '../../../data/stores/EntityStore';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { parameterPageCatalog } from '../adminCatalogues';

export function referenceStores(): EntityStore[] {
  const seen = new Set<string>();
  const out: EntityStore[] = [];
  for (const table of parameterPageCatalog().referenceTables) {
    if (seen.has(table.entity)) continue;
    seen.add(table.entity);
    const store = getStoreByName(table.entity);
    if (store) out.push(store);
  }
  return out;
}

export const additionalInformationStore = () => getStoreByName('additionalInformation');

export function hasPendingChanges(store: EntityStore | undefined): boolean {
  return !!store && (store.createdItemIds.size > 0 || store.modifiedItemIds.size > 0 || store.deletedItemIds.size > 0);
}
