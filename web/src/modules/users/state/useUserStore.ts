// The cache of user information records, fetched one id at a time and kept for the life of
// the page. An id whose fetch failed is never asked again.
import { BUSINESS_API_URL } from '../../../config/serviceRoots';
import { fetchWithSession } from '../../../data/transport/fetchWithSession';
import { sessionLink } from '../../../data/transport/sessionLink';
import { setUserNameSource } from '../../../kit/session/userNames';
import { createStore } from '../../../utils/createStore';
import { userDisplayName } from '../components/userDisplayName';
import type { UserInfo } from './UserInfo';
import * as coreOps from '../../../core/ops.generated';

/** The signed-in user as the session knows it. */
export interface SeedUser {
  id?: string | null;
  username?: string | null;
  email?: string | null;
  lastLogin?: string | Date | null;
}

export interface UserStoreState {
  cache: Readonly<Record<string, UserInfo>>;
  loadingIds: ReadonlySet<string>;
  failedIds: ReadonlySet<string>;
  getCached(id: string): UserInfo | undefined;
  seedCurrentUser(user: SeedUser | null | undefined): void;
  getOrFetch(id: string): Promise<UserInfo | null>;
}

const without = (set: ReadonlySet<string>, id: string) => {
  const next = new Set(set);
  next.delete(id);
  return next;
};

function isUserRecord(body: unknown): body is UserInfo {
  if (typeof body !== 'object' || body === null || Array.isArray(body)) return false;
  if (typeof (body as { Id?: unknown }).Id !== 'string') return false;
  // A non-array object with a text id, as checked above: a record.
  const results = coreOps.validateItem('user', body as Readonly<Record<string, unknown>>);
  return !coreOps.hasErrors(results);
}

export const useUserStore = createStore<UserStoreState>(({ getState: get, setState: set }) => ({
  cache: {},
  loadingIds: new Set(),
  failedIds: new Set(),

  getCached: (id) => get().cache[id],

  seedCurrentUser(user) {
    if (!user?.id) return;
    const lastLogin = user.lastLogin instanceof Date ? user.lastLogin.toISOString() : (user.lastLogin ?? null);
    const record: UserInfo = {
      Id: user.id,
      GroupId: null,
      Username: user.username ?? null,
      Email: user.email ?? null,
      LastLoginAt: lastLogin || null,
      IsConnected: true,
    };
    set((s) => ({
      cache: { ...s.cache, [record.Id]: record },
      loadingIds: without(s.loadingIds, record.Id),
      failedIds: without(s.failedIds, record.Id),
    }));
  },

  async getOrFetch(id) {
    const cached = get().cache[id];
    if (cached) return cached;
    const token = sessionLink.accessToken();
    if (get().loadingIds.has(id) || get().failedIds.has(id) || token === null) return null;
    set((s) => ({ loadingIds: new Set(s.loadingIds).add(id) }));
    try {
      const response = await fetchWithSession(`${BUSINESS_API_URL}User/informations/${encodeURIComponent(id)}`, {
        headers: { Accept: 'application/json' },
      });
      if (!response.ok) throw new Error(`User fetch failed: ${response.status}`);
      const body: unknown = await response.json();
      if (!isUserRecord(body)) throw new Error('User fetch failed: invalid answer');
      set((s) => ({ cache: { ...s.cache, [id]: body }, loadingIds: without(s.loadingIds, id) }));
      return body;
    } catch (error) {
      console.error(`[userStore] Failed to fetch user ${id}:`, error);
      set((s) => ({ loadingIds: without(s.loadingIds, id), failedIds: new Set(s.failedIds).add(id) }));
      return null;
    }
  },
}));

// The kit names other users through this cache.
setUserNameSource({
  subscribe: (listener) => useUserStore.subscribe(listener),
  name: (id) => userDisplayName(useUserStore.getState().cache[id]) || null,
  request: (id) => void useUserStore.getState().getOrFetch(id),
});
