import type { BridgeAnswer, BridgeCommand, BridgeInvokeArgs, DesktopBridge } from '../../../utils/desktopBridge';
import type { StorageAdapter } from './StorageAdapter';
import { VAULT_PASSWORD } from './vaultPassword';

export const VAULT_SNAPSHOT_FILE = 'credentials.hold';
export const VAULT_CLIENT = 'vorlane_auth';

const encoder = new TextEncoder();
const decoder = new TextDecoder('utf-8', { fatal: true });

/**
 * The desktop's adapter: each value is a record of the encrypted vault snapshot in the
 * application's local data directory, stored as the UTF-8 bytes of its JSON text.
 */
export class VaultStorageAdapter implements StorageAdapter {
  readonly keepsSecrets = true;
  private snapshotPath: string | null = null;
  private clientOpen = false;
  private opening: Promise<void> | null = null;

  constructor(
    private readonly bridge: () => DesktopBridge | undefined = () => window.__VORLANE__,
    private readonly password: string = VAULT_PASSWORD,
  ) {}

  private invoke<C extends BridgeCommand>(cmd: C, ...args: BridgeInvokeArgs<C>): Promise<BridgeAnswer<C>> {
    const bridge = this.bridge();
    if (!bridge) return Promise.reject(new Error('the desktop bridge is missing'));
    return bridge.invoke(cmd, ...args);
  }

  /** The snapshot's path, once initialize() has opened it. */
  private get openSnapshot(): string {
    if (this.snapshotPath === null) throw new Error('the vault is not open');
    return this.snapshotPath;
  }

  initialize(): Promise<void> {
    if (this.snapshotPath !== null && this.clientOpen) return Promise.resolve();
    // Operations that arrive while the vault opens wait for the same opening.
    this.opening ??= this.open().finally(() => {
      this.opening = null;
    });
    return this.opening;
  }

  private async open(): Promise<void> {
    try {
      const dir = await this.invoke('path|resolve_directory', { directory: 'appLocalData' });
      const snapshotPath = await this.invoke('path|join', { paths: [dir, VAULT_SNAPSHOT_FILE] });
      await this.invoke('vault|initialize', { snapshotPath, password: this.password });
      try {
        await this.invoke('vault|load_client', { snapshotPath, client: VAULT_CLIENT });
      } catch {
        await this.invoke('vault|create_client', { snapshotPath, client: VAULT_CLIENT });
      }
      this.snapshotPath = snapshotPath;
      this.clientOpen = true;
      console.log(`Vault opened: ${snapshotPath}`);
    } catch (error) {
      console.error('Vault initialization failed:', error);
      throw new Error(`The vault could not be initialised: ${error instanceof Error ? error.message : String(error)}`);
    }
  }

  async set(key: string, value: unknown): Promise<void> {
    await this.initialize();
    const bytes = Array.from(encoder.encode(JSON.stringify(value ?? null)));
    await this.invoke('vault|save_store_record', { snapshotPath: this.openSnapshot, client: VAULT_CLIENT, key, value: bytes });
  }

  async get(key: string): Promise<unknown> {
    // A vault that does not open fails the caller; only an unreadable record reads as nothing.
    await this.initialize();
    try {
      const bytes = await this.invoke('vault|get_store_record', {
        snapshotPath: this.openSnapshot,
        client: VAULT_CLIENT,
        key,
      });
      if (!bytes || bytes.length === 0) return null;
      return JSON.parse(decoder.decode(new Uint8Array(bytes))) as unknown;
    } catch (error) {
      console.error(`Vault record ${key} unreadable:`, error);
      return null;
    }
  }

  async save(): Promise<void> {
    await this.initialize();
    await this.invoke('vault|save', { snapshotPath: this.openSnapshot });
    console.log('Vault saved');
  }
}
