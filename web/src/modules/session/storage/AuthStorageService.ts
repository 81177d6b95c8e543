import type { SessionUser } from '../api/types';
import type { StorageAdapter } from './StorageAdapter';
import type { StoredAuthData } from './StoredAuthData';

const text = (value: unknown): string | null => (typeof value === 'string' ? value : null);

function sessionUser(value: unknown): SessionUser | null {
  // A user written as the text "null", or anything but an object with an id, is no user.
  let v = value;
  if (typeof v === 'string') {
    try {
      v = JSON.parse(v);
    } catch {
      return null;
    }
  }
  if (v === null || typeof v !== 'object' || Array.isArray(v)) return null;
  const user = v as Partial<SessionUser>;
  return typeof user.id === 'string' ? (user as SessionUser) : null;
}

/** The one place that reads and writes the stored session and the remembered credentials. */
export class AuthStorageService {
  private ready: Promise<void> | undefined;

  constructor(private readonly adapter: StorageAdapter) {}

  private ensureInitialized(): Promise<void> {
    if (this.ready === undefined) {
      const ready = this.adapter.initialize();
      // A failed start is tried again by the next operation.
      ready.catch(() => {
        if (this.ready === ready) this.ready = undefined;
      });
      this.ready = ready;
    }
    return this.ready;
  }

  getEmptyAuthData(): StoredAuthData {
    return {
      user: null,
      token: null,
      tokenExpires: null,
      rememberMe: false,
      savedUsername: null,
      savedPassword: null,
      trustedDeviceToken: null,
    };
  }

  async loadAuth(): Promise<StoredAuthData> {
    try {
      await this.ensureInitialized();
      const a = this.adapter;
      return {
        user: sessionUser(await a.get('user')),
        token: text(await a.get('token')),
        tokenExpires: text(await a.get('tokenExpires')),
        rememberMe: (await a.get('rememberMe')) === true,
        savedUsername: text(await a.get('savedUsername')),
        // Secrets are only ever read back from an encrypted vault.
        savedPassword: a.keepsSecrets ? text(await a.get('savedPassword')) : null,
        trustedDeviceToken: a.keepsSecrets ? text(await a.get('trustedDeviceToken')) : null,
      };
    } catch (error) {
      console.error('Failed to load auth data:', error);
      return this.getEmptyAuthData();
    }
  }

  async saveAuth(partial: Partial<StoredAuthData>): Promise<void> {
    await this.ensureInitialized();
    const merged: StoredAuthData = { ...(await this.loadAuth()), ...partial };
    const a = this.adapter;
    await a.set('user', merged.user);
    await a.set('token', merged.token);
    await a.set('tokenExpires', merged.tokenExpires);
    await a.set('rememberMe', merged.rememberMe === true);
    await a.set('savedUsername', merged.savedUsername);
    if (a.keepsSecrets) {
      await a.set('savedPassword', merged.savedPassword);
      await a.set('trustedDeviceToken', merged.trustedDeviceToken);
    } else {
      await a.set('savedPassword', null);
      await a.set('trustedDeviceToken', null);
      if (merged.savedPassword) console.warn('WARNING: Password NOT saved in localStorage for security reasons');
    }
    await a.save();
  }

  async clearSession(): Promise<void> {
    try {
      await this.ensureInitialized();
      await this.adapter.set('user', null);
      await this.adapter.set('token', null);
      await this.adapter.set('tokenExpires', null);
      await this.adapter.save();
      console.log('Session data cleared (credentials preserved)');
    } catch (error) {
      console.error('Failed to clear session data:', error);
      throw error;
    }
  }
}
