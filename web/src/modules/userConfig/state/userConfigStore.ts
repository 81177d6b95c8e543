import type { EntityStore } from '../../../data/stores/EntityStore';
import { getStoreByName } from '../../../data/stores/storeRegistry';

/** The entity store of the user-configuration records. */
export function userConfigStore(): EntityStore {
  return getStoreByName('userConfig')!;
}
