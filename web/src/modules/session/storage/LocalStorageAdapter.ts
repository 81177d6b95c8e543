import type { StorageAdapter } from './StorageAdapter';

export const BROWSER_STORAGE_KEY = 'vorlane_auth';

/** The browser's adapter: one JSON object under "vorlane_auth" in local storage. */
export class LocalStorageAdapter implements StorageAdapter {
  readonly keepsSecrets = false;
  private values = new Map<string, unknown>();
  private initialized = false;

  constructor(private readonly storage: () => Storage = () => window.localStorage) {}

  async initialize(): Promise<void> {
    if (this.initialized) return;
    try {
      const text = this.storage().getItem(BROWSER_STORAGE_KEY);
      if (text !== null) {
        try {
          const parsed: unknown = JSON.parse(text);
          if (parsed !== null && typeof parsed === 'object' && !Array.isArray(parsed))
            for (const [key, value] of Object.entries(parsed)) this.values.set(key, value);
        } catch (error) {
          console.error('❌ Failed to load from localStorage:', error);
          this.values.clear();
        }
      }
      this.initialized = true;
    } catch (error) {
      console.error('localStorage initialization failed:', error);
      throw new Error('localStorage initialization failed');
    }
  }

  private check(): void {
    if (!this.initialized) throw new Error('LocalStorageAdapter not initialized');
  }

  async set(key: string, value: unknown): Promise<void> {
    this.check();
    this.values.set(key, value);
  }

  async get(key: string): Promise<unknown> {
    this.check();
    return this.values.has(key) ? this.values.get(key) : null;
  }

  async save(): Promise<void> {
    this.check();
    try {
      this.storage().setItem(BROWSER_STORAGE_KEY, JSON.stringify(Object.fromEntries(this.values)));
    } catch (error) {
      console.error('❌ Failed to save to localStorage:', error);
      throw error;
    }
  }
}
