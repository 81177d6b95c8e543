import { setPreloadUserSeeder } from '../../../data/preload/preloadAllStores';
import { type SeedUser, useUserStore } from './useUserStore';

/** Puts the signed-in user in the user information cache (before the start-up preload). */
export function seedCurrentUser(user: SeedUser | null | undefined): void {
  useUserStore.getState().seedCurrentUser(user);
}

// The start-up preload seeds the cache with the user it is given.
setPreloadUserSeeder((user) => seedCurrentUser(user));
