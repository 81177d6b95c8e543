import { getStoreByName } from '../../../data/stores/storeRegistry';

const PAGE_SIZE = 500;

/** Loads every page of a store into its cache; true once all came. */
export async function loadAllPages(storeName: string): Promise<boolean> {
  const store = getStoreByName(storeName);
  if (!store) return false;
  try {
    let page = 1;
    for (;;) {
      const answer = await store.getAll(PAGE_SIZE, page);
      if (page >= answer.totalPages) return true;
      page += 1;
    }
  } catch (error) {
    console.error(`[checkTree] chargement de ${storeName} échoué`, error);
    return false;
  }
}

// The catalogue is loaded once while the page runs.
let catalogue: Promise<boolean> | null = null;

/** Check families, device categories, typical checks and their values, each loaded once. */
export function loadCheckCatalogue(): Promise<boolean> {
  catalogue ??= Promise.all(['checkFamily', 'deviceCategory', 'typicalCheck', 'typicalCheckValue'].map(loadAllPages)).then((all) => all.every(Boolean));
  return catalogue;
}

/** Loads the catalogue again (the catalogue page does on each opening). */
export function reloadCheckCatalogue(): Promise<boolean> {
  catalogue = null;
  return loadCheckCatalogue();
}
