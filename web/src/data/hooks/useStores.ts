import { stores } from '../stores/storeRegistry';

/** The registry of stores by endpoint name. */
export function useStores(): typeof stores {
  return stores;
}
