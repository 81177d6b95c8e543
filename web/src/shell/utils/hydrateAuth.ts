// A detached window is given the signed-in user without signing in again, and never holds
// the hub connections.
import type { SnapshotAuth } from '../../modules/realtime/state/snapshotLink';
import { authStorage } from '../../modules/session/storage/authStorage';
import { useAuthStore } from '../../modules/session/state/useAuthStore';

export function hydrateAuth(auth: SnapshotAuth): void {
  const expires = auth.tokenExpires ? new Date(auth.tokenExpires) : null;
  useAuthStore.setState({
    user: auth.user,
    token: auth.token,
    tokenExpires: expires && !Number.isNaN(expires.getTime()) ? expires : null,
    isAuthenticated: true,
    isInitializing: false,
    isLoading: false,
    authSocketClient: null,
    modelEventSocket: null,
  });
}

export async function hydrateAuthFromStorage(): Promise<void> {
  try {
    const stored = await authStorage.loadAuth();
    if (stored.token && stored.user) hydrateAuth({ user: stored.user, token: stored.token, tokenExpires: stored.tokenExpires });
  } catch (error) {
    console.error('DetachedWindow: Failed to hydrate auth', error);
  }
}
