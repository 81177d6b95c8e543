import type { SessionUser } from '../api/types';

/** The stored record: the session and the remembered credentials, each key stored on its own. */
export interface StoredAuthData {
  user: SessionUser | null;
  token: string | null;
  tokenExpires: string | null;
  rememberMe: boolean;
  savedUsername: string | null;
  savedPassword: string | null;
  trustedDeviceToken: string | null;
}
