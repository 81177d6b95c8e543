import { useAuthStore } from '../../session/state/useAuthStore';

/** The signed-in user's id, or null when nobody is signed in. */
export function currentUserId(): string | null {
  return useAuthStore.getState().user?.id || null;
}
