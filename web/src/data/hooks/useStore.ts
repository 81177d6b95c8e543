import type { EntityStore } from '../stores/EntityStore';
import { getStoreByName } from '../stores/storeRegistry';

/** The store of that endpoint (stores are never replaced, so this never changes for a name). */
export function useStore(name: string): EntityStore | undefined {
  return getStoreByName(name);
}
