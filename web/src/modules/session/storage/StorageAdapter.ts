/** Where the stored session and remembered credentials are kept: the browser or the desktop vault. */
export interface StorageAdapter {
  /** True when passwords and device tokens may be kept (an encrypted vault). */
  readonly keepsSecrets: boolean;
  initialize(): Promise<void>;
  set(key: string, value: unknown): Promise<void>;
  get(key: string): Promise<unknown>;
  /** Makes the values set so far durable. */
  save(): Promise<void>;
}
