import { getStoreInstance } from '../../data/stores/storeRegistry';

/** The store of an endpoint as it stands now, or undefined for an endpoint without a store. */
export function getStoreState(endpoint: string): ReturnType<typeof getStoreInstance> {
  try {
    return getStoreInstance(endpoint);
  } catch {
    return undefined;
  }
}
