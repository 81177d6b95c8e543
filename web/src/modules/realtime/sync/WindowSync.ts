// The window sync channel "vorlane2-sync": every local change of an entity store, the theme,
// appearance and language choices and the action log go to the other windows of the session,
// and a detached window that starts receives a snapshot of the main window's stores. Messages
// carry records and, in snapshots, the session's token: none of them is ever logged.
import type { EntityRecord, StoreSyncMessage } from '../../../core/coreTypes';
import type { SessionUser } from '../../session/api/types';
import type { ActivityLog } from '../../activityLog/state/createActivityLog';
import type { ActionLogEntry } from '../../activityLog/utils/ActionLogEntry';
import type { WindowPlatform } from '../../windows/state/WindowPlatform';
import { SYNC_CHANNEL } from '../../windows/utils/windowNames';
import { flashCells, type CellFlash } from '../utils/flashCells';
import type { CoreSnapshot, WindowStores } from './WindowStores';

export interface SnapshotAuth {
  user: SessionUser;
  token: string;
  tokenExpires: string | null;
}

export interface WindowSnapshot extends CoreSnapshot {
  log: ActionLogEntry[];
  auth?: SnapshotAuth;
}

export interface Appearance {
  radius: string;
  font: string;
}

/** The theme module's appearance operations. */
export interface AppearanceHooks {
  readAppearance(): Appearance;
  saveAppearance(appearance: Appearance): void;
  applyAppearance(appearance: Appearance): void;
}

export interface WindowSyncOptions {
  platform: WindowPlatform;
  stores: WindowStores;
  log: ActivityLog;
  /** This window's detached slot, null for the main window. */
  slot(): number | null;
  isMainWindow(): boolean;
  /** Switches the interface language. */
  changeLanguage(language: string): void;
  appearance: AppearanceHooks;
  /** The document whose cells flash and whose root carries the theme (none under tests). */
  document?: Document | null;
  nextFrame?: (callback: () => void) => void;
  /**
   * False when the theme and language modules follow the "theme-sync", "appearance-sync" and
   * "language-sync" messages themselves, so that a choice is not applied twice.
   */
  followChoices?: boolean;
}

type Message = { type?: unknown; payload?: unknown };

const isRecordMap = (value: unknown): value is Record<string, EntityRecord> =>
  value !== null && typeof value === 'object' && !Array.isArray(value);

export class WindowSync {
  private started = false;
  private snapshotHandler: ((snapshot: WindowSnapshot) => void) | null = null;
  private authProvider: (() => SnapshotAuth | null) | null = null;

  constructor(private readonly options: WindowSyncOptions) {}

  /** Starts this window's listener and relays; later calls do nothing. */
  startWindowSync(): void {
    if (this.started) return;
    this.started = true;
    const { platform, stores, log } = this.options;
    stores.setWindowLabel(platform.windowLabel());
    log.setRelay({
      pushed: (entry) => this.post('log-entry', { entry, source: platform.windowLabel() }),
      cleared: () => this.post('log-clear', { source: platform.windowLabel() }),
    });
    stores.onLocalSync((message) => this.postMessage(message));
    try {
      this.options.appearance.applyAppearance(this.options.appearance.readAppearance());
    } catch {
      // A window without stored appearance keeps the theme's own.
    }
    this.channel().listen((value) => this.receive(value));
  }

  postStoreSync(
    entity: string,
    action: StoreSyncMessage['action'],
    items: Record<string, EntityRecord> = {},
    deletedIds: string[] = [],
    tracking?: Record<string, unknown>,
  ): void {
    if (!entity) return;
    const payload: Record<string, unknown> = { entity, action, items, deletedIds, source: this.options.platform.windowLabel() };
    if (tracking !== undefined) payload.tracking = tracking;
    this.post('store-sync', payload);
  }

  postThemeSync(theme: string): void {
    this.post('theme-sync', { theme });
  }

  postAppearanceSync(appearance: Appearance): void {
    this.options.appearance.saveAppearance(appearance);
    this.options.appearance.applyAppearance(appearance);
    this.post('appearance-sync', { radius: appearance.radius, font: appearance.font });
  }

  postLanguageSync(language: string): void {
    this.post('language-sync', { language });
  }

  buildWindowSnapshot(): WindowSnapshot {
    const snapshot: WindowSnapshot = { ...this.options.stores.buildSnapshot(), log: [...this.options.log.store.getState().entries] };
    const auth = this.authProvider?.() ?? null;
    if (auth) snapshot.auth = auth;
    return snapshot;
  }

  /** The log first, then the stores (the auth part is the detached window's start). */
  applyWindowSnapshot(snapshot: WindowSnapshot): void {
    if (Array.isArray(snapshot.log) && snapshot.log.length > 0) this.options.log.store.getState().hydrate(snapshot.log);
    // The bytes arrive as the channel recreated them, possibly from another realm's class.
    if (ArrayBuffer.isView(snapshot.core)) this.options.stores.applySnapshot({ core: snapshot.core as Uint8Array });
  }

  /** At most one receiver at a time; the answer removes it. */
  onStoreSnapshot(handler: (snapshot: WindowSnapshot) => void): () => void {
    this.snapshotHandler = handler;
    return () => {
      if (this.snapshotHandler === handler) this.snapshotHandler = null;
    };
  }

  setSnapshotAuthProvider(provider: (() => SnapshotAuth | null) | null): void {
    this.authProvider = provider;
  }

  // ---- Receiving.

  private receive(value: unknown): void {
    const message = value as Message | null;
    if (!message || typeof message !== 'object') return;
    const payload = (message.payload ?? {}) as Record<string, unknown>;
    const own = this.options.platform.windowLabel();
    try {
      switch (message.type) {
        case 'store-sync':
          if (payload.source !== own) this.receiveStoreSync(payload);
          return;
        case 'theme-sync':
          if (this.options.followChoices !== false && typeof payload.theme === 'string') this.switching(() => this.applyTheme(payload.theme as string));
          return;
        case 'appearance-sync': {
          if (this.options.followChoices === false) return;
          const appearance = { radius: String(payload.radius ?? ''), font: String(payload.font ?? '') };
          this.switching(() => {
            this.options.appearance.saveAppearance(appearance);
            this.options.appearance.applyAppearance(appearance);
          });
          return;
        }
        case 'language-sync':
          if (this.options.followChoices !== false && typeof payload.language === 'string' && payload.language) {
            try {
              this.options.platform.localStorage()?.setItem('vorlane-language', payload.language);
            } catch {
              // The language still switches for this page.
            }
            this.options.changeLanguage(payload.language);
          }
          return;
        case 'log-entry':
          if (payload.source !== own && payload.entry && typeof payload.entry === 'object')
            this.options.log.store.getState().merge(payload.entry as ActionLogEntry);
          return;
        case 'log-clear':
          if (payload.source !== own) this.options.log.store.getState().clearLocal();
          return;
        case 'detached-ready':
          if (this.options.isMainWindow() && typeof payload.index === 'number' && payload.source !== own)
            this.post('store-snapshot', { targetIndex: payload.index, snapshot: this.buildWindowSnapshot() });
          return;
        case 'store-snapshot':
          if (payload.targetIndex === this.options.slot() && this.options.slot() !== null && payload.snapshot)
            this.snapshotHandler?.(payload.snapshot as WindowSnapshot);
          return;
        default:
          return;
      }
    } catch (error) {
      // Only the failure's text: the message carries records and may carry the token.
      console.warn(`[sync] message "${String(message.type)}" not applied:`, error instanceof Error ? error.message : 'erreur');
    }
  }

  private receiveStoreSync(payload: Record<string, unknown>): void {
    const entity = payload.entity;
    const { stores } = this.options;
    if (typeof entity !== 'string' || !stores.hasStore(entity)) return;
    const tracking = isRecordMap(payload.tracking) ? (payload.tracking as Record<string, unknown>) : undefined;
    if (payload.action === 'update' || payload.action === 'create') {
      const items = isRecordMap(payload.items) ? payload.items : {};
      this.flashChanged(entity, items);
      stores.syncFromWindow(entity, items, tracking);
    } else if (payload.action === 'delete') {
      const ids = Array.isArray(payload.deletedIds) ? payload.deletedIds.filter((id): id is string => typeof id === 'string') : [];
      stores.deleteFromWindow(entity, ids, tracking);
    }
  }

  /** The fields of the cached records that the message changes. */
  private flashChanged(entity: string, items: Record<string, EntityRecord>): void {
    const flashes: CellFlash[] = [];
    for (const [id, record] of Object.entries(items)) {
      const cached = this.options.stores.cached(entity, id);
      if (!cached || !record || typeof record !== 'object') continue;
      const fields = Object.keys(record).filter((field) => (record as Record<string, unknown>)[field] !== (cached as Record<string, unknown>)[field]);
      if (fields.length > 0) flashes.push({ id, fields });
    }
    if (flashes.length > 0) flashCells(flashes, this.options.document ?? null);
  }

  private applyTheme(theme: string): void {
    this.options.document?.documentElement.setAttribute('data-theme', theme);
    try {
      this.options.platform.localStorage()?.setItem('theme', theme);
    } catch {
      // The theme still applies to this page.
    }
  }

  /** Turns transitions off for one switch, so the whole page changes at once. */
  private switching(change: () => void): void {
    const root = this.options.document?.documentElement ?? null;
    root?.classList.add('theme-switching');
    try {
      change();
    } finally {
      const nextFrame = this.options.nextFrame ?? ((callback: () => void) => (typeof requestAnimationFrame === 'function' ? requestAnimationFrame(callback) : setTimeout(callback, 16)));
      nextFrame(() => root?.classList.remove('theme-switching'));
    }
  }

  private postMessage(message: StoreSyncMessage): void {
    if (!message.entity) return;
    this.post('store-sync', message as unknown as Record<string, unknown>);
  }

  private post(type: string, payload: Record<string, unknown>): void {
    this.channel().post({ type, payload });
  }

  private channel() {
    return this.options.platform.channel(SYNC_CHANNEL);
  }
}
