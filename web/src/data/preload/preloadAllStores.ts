// The reference data that business rules and validators read from the stores (parameters,
// VAT rates, tariffs, time slots, the user's agencies and preferences), loaded once after
// sign-in, all at the same time. Only the first page of each store is loaded.
import type { FilterGroup } from '../../core/coreTypes';
import { getStoreInstance } from '../stores/storeRegistry';
import { PRELOAD_ENTRIES } from './PRELOAD_ENTRIES';
import * as coreOps from '../../core/ops.generated';

export interface PreloadUser {
  id: string;
}

type Seeder = (user: PreloadUser) => void;
let seedCurrentUser: Seeder | undefined;

/** The user information cache registers how it seeds itself with the signed-in user. */
export function setPreloadUserSeeder(seeder: Seeder | undefined): void {
  seedCurrentUser = seeder;
}

function byUser(userId: string): FilterGroup {
  return { Operator: 'AND', Conditions: [{ Rule: { UserId: userId } }] };
}

/** Never fails: a failing entry logs "[preload] échec <label>:" and the others go on. */
export async function preloadAllStores(user: PreloadUser): Promise<void> {
  try {
    seedCurrentUser?.(user);
    // The rules read the signed-in user from the core.
    coreOps.setSignedInUser(user.id);
  } catch (error) {
    console.warn('[preload] utilisateur non enregistré:', error);
  }
  await Promise.all(
    PRELOAD_ENTRIES.map(async (entry) => {
      try {
        const store = getStoreInstance(entry.store);
        if (!store) {
          console.warn(`[preload] store introuvable: ${entry.store}`);
          return;
        }
        const { error } = await store.loadPage({
          pageSize: entry.pageSize,
          page: 1,
          filterTree: entry.byUser ? byUser(user.id) : null,
        });
        if (error !== undefined) console.warn(`[preload] échec ${entry.label}:`, error);
      } catch (error) {
        console.warn(`[preload] échec ${entry.label}:`, error);
      }
    }),
  );
}
