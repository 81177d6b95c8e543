import { useEffect } from 'react';
import type { UserInfo } from '../state/UserInfo';
import { useUserStore } from '../state/useUserStore';

/** The user information of that id, fetched when the id changes; null while unknown. */
export function useUserInfo(userId: string | null | undefined): { user: UserInfo | null; isLoading: boolean } {
  const user = useUserStore((s) => (userId ? (s.cache[userId] ?? null) : null));
  const isLoading = useUserStore((s) => (userId ? s.loadingIds.has(userId) : false));
  useEffect(() => {
    if (userId) void useUserStore.getState().getOrFetch(userId);
  }, [userId]);
  return { user, isLoading };
}
