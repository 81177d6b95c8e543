// The window slots of a session and the moving of tabs between its windows. Each window that
// loads the page claims a slot lock (the main one, else a detached one) and keeps it for its
// life; the limit of windows is the number of slots. Tabs travel over the detach channel; a
// tab meant for a window that is still starting waits here until that window says it is
// ready, since only the window that opened it knows it is coming.
import type { BridgeMonitor } from '../../../generated/bridgeCommands';
import type { DesktopBridge } from '../../../utils/desktopBridge';
import { MAX_DETACHED_WINDOWS } from '../utils/MAX_DETACHED_WINDOWS';
import type { MoveTarget, ScreenPoint } from '../utils/MoveTarget';
import type { TabTransfer } from '../utils/TabTransfer';
import { toTabTransfer, type TransferableTab } from '../utils/toTabTransfer';
import {
  DETACH_CHANNEL,
  MAIN_SLOT_LOCK,
  SYNC_CHANNEL,
  detachedSlotLock,
  slotOfLockName,
  slotWindowLabel,
} from '../utils/windowNames';
import type { BrowserWindowHandle, WindowPlatform } from './WindowPlatform';

export type WindowRole = 'main' | 'detached' | 'rejected';

export interface WindowSlots {
  /** True in a detached window: the main window can be a target. */
  main: boolean;
  /** The other detached windows, open or starting, ascending. */
  detached: number[];
  /** A detached slot is free. */
  canCreate: boolean;
}

export interface ResolvedTarget {
  index: number;
  create: boolean;
}

interface PendingTabs {
  records: TabTransfer[];
  timer: ReturnType<typeof setTimeout>;
}

/**
 * How long a lock probe may wait for the lock manager before counting as lost. A free lock is
 * granted at once by a working lock manager; on a loaded machine that answer took over a
 * second, and a window then counted every slot as taken and refused itself as one too many
 * (the window-limit screen): the limit only guards against a lock manager that never answers.
 */
export const LOCK_PROBE_LIMIT_MS = 10_000;
/** How long tabs wait for a starting window before they are dropped from the transfer. */
export const PENDING_TABS_LIFETIME_MS = 20_000;

const DETACHED_WIDTH = 1_200;
const DETACHED_HEIGHT = 800;
const MONITOR_OFFSET = 50;

type Message = { type?: unknown; payload?: unknown };

function asMessage(value: unknown): Message | null {
  return value !== null && typeof value === 'object' ? (value as Message) : null;
}

function isTabTransfer(value: unknown): value is TabTransfer {
  if (value === null || typeof value !== 'object') return false;
  const tab = value as Record<string, unknown>;
  return typeof tab.id === 'string' && typeof tab.title === 'string';
}

function readSlotParameter(text: string): number | null {
  if (!/^\d+$/.test(text)) return null;
  const slot = Number(text);
  return slot >= 1 ? slot : null;
}

export class WindowManager {
  private role: WindowRole | null = null;
  private slot: number | null = null;
  private claiming: Promise<WindowRole> | null = null;
  private readonly pending = new Map<number, PendingTabs>();
  private readonly opened = new Map<number, BrowserWindowHandle>();
  private readyListening = false;
  private transfersActive = false;
  private readonly platform: WindowPlatform;

  constructor(platform: WindowPlatform) {
    this.platform = platform;
  }

  // ---- Role and slot.

  /** Decides once per page whether this window is the main one, a detached one or one too many. */
  claimWindowRole(): Promise<WindowRole> {
    if (this.role) return Promise.resolve(this.role);
    this.claiming ??= this.decideRole().then(({ role, slot }) => {
      if (!this.role) this.setWindowRole(role, slot);
      return this.role!;
    });
    return this.claiming;
  }

  setWindowRole(role: WindowRole, slot: number | null = null): void {
    this.role = role;
    this.slot = role === 'detached' ? slot : null;
  }

  getWindowRole(): WindowRole | null {
    return this.role;
  }

  /** This window's detached slot, or null for the main window (and an undecided one). */
  getDetachedIndex(): number | null {
    return this.role === 'detached' ? this.slot : null;
  }

  isMainWindow(): boolean {
    return this.role === 'main';
  }

  isDetachedWindow(): boolean {
    return this.role === 'detached';
  }

  private async decideRole(): Promise<{ role: WindowRole; slot: number | null }> {
    const asked = new URLSearchParams(this.platform.search()).get('detached');
    const askedSlot = asked === null ? null : readSlotParameter(asked);
    if (askedSlot !== null) {
      // A window opened for a slot never takes another one; a slot beyond the limit would
      // let a hand-written address open one window too many.
      if (askedSlot > MAX_DETACHED_WINDOWS) return { role: 'rejected', slot: null };
      return (await this.probe(detachedSlotLock(askedSlot)))
        ? { role: 'detached', slot: askedSlot }
        : { role: 'rejected', slot: null };
    }
    if (!this.platform.locks() || (await this.probe(MAIN_SLOT_LOCK))) return { role: 'main', slot: null };
    for (let slot = 1; slot <= MAX_DETACHED_WINDOWS; slot++)
      if (await this.probe(detachedSlotLock(slot))) return { role: 'detached', slot };
    return { role: 'rejected', slot: null };
  }

  /** Takes the lock only if it is free at once, and keeps it for the page's life. */
  private probe(name: string): Promise<boolean> {
    const locks = this.platform.locks();
    if (!locks) return Promise.resolve(false);
    return new Promise<boolean>((resolve) => {
      let answered = false;
      const answer = (won: boolean) => {
        if (answered) return;
        answered = true;
        clearTimeout(timer);
        resolve(won);
      };
      const timer = setTimeout(() => answer(false), LOCK_PROBE_LIMIT_MS);
      locks
        .request(name, { ifAvailable: true }, (lock) => {
          if (!lock) {
            answer(false);
            return undefined;
          }
          // Granted after the probe gave up: the window has chosen without it, so let it go.
          if (answered) return undefined;
          answer(true);
          return new Promise<never>(() => {});
        })
        .catch(() => answer(false));
    });
  }

  // ---- Slots.

  /** The other detached slots in use: held slot locks, and slots whose window is starting. */
  private async slotsInUse(): Promise<number[]> {
    const own = this.getDetachedIndex();
    const used = new Set<number>();
    const locks = this.platform.locks();
    if (locks) {
      try {
        const state = await locks.query();
        for (const lock of state.held ?? []) {
          const slot = typeof lock.name === 'string' ? slotOfLockName(lock.name) : null;
          if (slot !== null && slot !== own) used.add(slot);
        }
      } catch {
        // Only the starting windows count then.
      }
    }
    for (const slot of this.pending.keys()) used.add(slot);
    return [...used].sort((a, b) => a - b);
  }

  private freeSlot(used: readonly number[]): number | null {
    const own = this.getDetachedIndex();
    for (let slot = 1; slot <= MAX_DETACHED_WINDOWS; slot++) if (!used.includes(slot) && slot !== own) return slot;
    return null;
  }

  async getWindowSlots(): Promise<WindowSlots> {
    const used = await this.slotsInUse();
    return { main: this.isDetachedWindow(), detached: used, canCreate: this.freeSlot(used) !== null };
  }

  /** The window a move target names, and whether it must be opened; null when none fits. */
  async resolveTarget(target: MoveTarget, cursor: ScreenPoint | null): Promise<ResolvedTarget | null> {
    const own = this.getDetachedIndex();
    const detached = own !== null;
    const used = await this.slotsInUse();
    const free = this.freeSlot(used);
    const candidates = detached ? [0, ...used] : used;
    const fallback = (): ResolvedTarget | null => {
      if (detached) return { index: 0, create: false };
      const others = candidates.filter((slot) => slot !== 0);
      return others.length > 0 ? { index: Math.max(...others), create: false } : null;
    };
    const newWindow = (): ResolvedTarget | null => (free !== null ? { index: free, create: true } : fallback());
    switch (target.kind) {
      case 'main':
        return detached ? { index: 0, create: false } : null;
      case 'detached':
        if (!Number.isInteger(target.index) || target.index < 1 || target.index > MAX_DETACHED_WINDOWS) return null;
        if (target.index === own) return null;
        return { index: target.index, create: !used.includes(target.index) };
      case 'new':
        return newWindow();
      case 'auto': {
        if (cursor) {
          const under = await this.candidateOnMonitorOf(candidates, cursor);
          if (under !== null) return { index: under, create: false };
        }
        return newWindow();
      }
      default:
        return null;
    }
  }

  /** The first candidate window whose centre lies on the cursor's monitor (desktop shell only). */
  private async candidateOnMonitorOf(candidates: readonly number[], cursor: ScreenPoint): Promise<number | null> {
    const bridge = this.platform.desktop();
    if (!bridge) return null;
    let cursorMonitor: BridgeMonitor | null = null;
    try {
      cursorMonitor = await bridge.invoke('window|monitor_from_point', { x: cursor.x, y: cursor.y });
    } catch {
      return null;
    }
    if (!cursorMonitor) return null;
    for (const slot of candidates) {
      try {
        const label = slotWindowLabel(slot);
        const position = await bridge.invoke('window|outer_position', { label });
        const size = await bridge.invoke('window|inner_size', { label });
        const monitor = await bridge.invoke('window|monitor_from_point', {
          x: position.x + size.width / 2,
          y: position.y + size.height / 2,
        });
        if (monitor && monitor.position.x === cursorMonitor.position.x && monitor.position.y === cursorMonitor.position.y)
          return slot;
      } catch {
        // A window that cannot be asked is not on any monitor.
      }
    }
    return null;
  }

  // ---- Moving tabs.

  /**
   * Sends a tab to another window. `onMoved` is called with the transfer record once the tab
   * is on its way (the caller closes it here). Answers false, leaving the tab, when no window fits.
   */
  async moveTabToWindow(
    tab: TransferableTab,
    target: MoveTarget,
    cursor: ScreenPoint | null = null,
    onMoved?: (record: TabTransfer) => void,
  ): Promise<boolean> {
    const resolved = await this.resolveTarget(target, cursor);
    if (!resolved) return false;
    const record = toTabTransfer(tab);
    onMoved?.(record);
    if (resolved.create) {
      await this.openDetachedWindow(resolved.index, record, cursor);
      return true;
    }
    const waiting = this.pending.get(resolved.index);
    if (waiting) {
      waiting.records.push(record);
      return true;
    }
    this.detachChannel().post({ type: 'move-tab', payload: { targetIndex: resolved.index, tab: record } });
    return true;
  }

  /** The tabs waiting for the window of a slot that is still starting. */
  pendingTabs(slot: number): readonly TabTransfer[] {
    return this.pending.get(slot)?.records ?? [];
  }

  /** The address a detached window of that slot opens, with its first tab. */
  detachedAddress(slot: number, tab: TabTransfer): string {
    const storage = this.platform.localStorage();
    let theme: string | null = null;
    let language: string | null = null;
    try {
      theme = storage?.getItem('theme') ?? null;
      language = storage?.getItem('vorlane-language') ?? null;
    } catch {
      // Storage that cannot be read gives the defaults.
    }
    const e = encodeURIComponent;
    return (
      `/?detached=${slot}&maximize=1&tab=${e(tab.id)}&title=${e(tab.title)}` +
      `&theme=${e(theme || 'vorlane-light')}&lang=${e(language || 'fr')}`
    );
  }

  private async openDetachedWindow(slot: number, record: TabTransfer, cursor: ScreenPoint | null): Promise<void> {
    this.startReadyListener();
    const previous = this.pending.get(slot);
    if (previous) clearTimeout(previous.timer);
    const entry: PendingTabs = { records: [record], timer: undefined as unknown as ReturnType<typeof setTimeout> };
    entry.timer = setTimeout(() => {
      if (this.pending.get(slot) === entry) this.pending.delete(slot);
    }, PENDING_TABS_LIFETIME_MS);
    this.pending.set(slot, entry);
    const address = this.detachedAddress(slot, record);
    const bridge = this.platform.desktop();
    if (bridge) {
      await this.createShellWindow(bridge, slot, address, cursor);
      return;
    }
    const handle = this.platform.openBrowserWindow(address);
    if (handle) this.opened.set(slot, handle);
  }

  private async createShellWindow(bridge: DesktopBridge, slot: number, url: string, cursor: ScreenPoint | null) {
    let monitor: BridgeMonitor | null = null;
    try {
      monitor = cursor
        ? await bridge.invoke('window|monitor_from_point', { x: cursor.x, y: cursor.y })
        : await bridge.invoke('window|current_monitor', {});
    } catch {
      monitor = null;
    }
    const options: Record<string, unknown> = {
      label: slotWindowLabel(slot),
      url,
      title: 'Vorlane2',
      width: DETACHED_WIDTH,
      height: DETACHED_HEIGHT,
      decorations: false,
      visible: false,
    };
    if (monitor && monitor.position) {
      const scale = monitor.scaleFactor && monitor.scaleFactor > 0 ? monitor.scaleFactor : 1;
      options.x = Math.round(monitor.position.x / scale) + MONITOR_OFFSET;
      options.y = Math.round(monitor.position.y / scale) + MONITOR_OFFSET;
    } else {
      options.center = true;
    }
    try {
      await bridge.invoke('webview|create_webview_window', { options });
    } catch (error) {
      console.warn('[windows] detached window not created:', error instanceof Error ? error.message : String(error));
    }
  }

  /** Delivers the tabs waiting for a window once it announces itself. */
  private startReadyListener(): void {
    if (this.readyListening) return;
    this.readyListening = true;
    const channel = this.detachChannel();
    channel.listen((value) => {
      const message = asMessage(value);
      if (message?.type !== 'detached-ready') return;
      const index = (asMessage(message.payload) as { index?: unknown } | null)?.index;
      if (typeof index !== 'number') return;
      const waiting = this.pending.get(index);
      if (!waiting) return;
      clearTimeout(waiting.timer);
      this.pending.delete(index);
      for (const tab of waiting.records) channel.post({ type: 'move-tab', payload: { targetIndex: index, tab } });
    });
  }

  /** Main window: every tab moved to it or handed back by a detached window. Once per page. */
  listenTabTransfers(handler: (tab: TabTransfer) => void): () => void {
    if (this.transfersActive) return () => {};
    this.transfersActive = true;
    this.startReadyListener();
    const stop = this.detachChannel().listen((value) => {
      const message = asMessage(value);
      if (!message) return;
      if (message.type === 'move-tab') {
        const payload = asMessage(message.payload) as { targetIndex?: unknown; tab?: unknown } | null;
        if (payload?.targetIndex === 0 && isTabTransfer(payload.tab)) handler(payload.tab);
      } else if (message.type === 'tab-reattach' && isTabTransfer(message.payload)) {
        handler(message.payload);
      }
    });
    return () => {
      stop();
      this.transfersActive = false;
    };
  }

  /** Detached window: every tab moved to its slot. */
  onMoveTab(handler: (tab: TabTransfer) => void): () => void {
    return this.detachChannel().listen((value) => {
      const message = asMessage(value);
      if (message?.type !== 'move-tab') return;
      const payload = asMessage(message.payload) as { targetIndex?: unknown; tab?: unknown } | null;
      const own = this.getDetachedIndex();
      if (own !== null && payload?.targetIndex === own && isTabTransfer(payload.tab)) handler(payload.tab);
    });
  }

  /** Detached window, at its start: tells the window that opened it, and asks for a snapshot. */
  announceDetachedReady(): void {
    const index = this.getDetachedIndex();
    if (index === null) return;
    this.detachChannel().post({ type: 'detached-ready', payload: { index } });
    this.platform.channel(SYNC_CHANNEL).post({ type: 'detached-ready', payload: { source: this.platform.windowLabel(), index } });
  }

  /** Gives a tab back to the main window. */
  reattachTab(tab: TransferableTab): void {
    this.detachChannel().post({ type: 'tab-reattach', payload: toTabTransfer(tab) });
  }

  /** Closes every detached window of the session and forgets the tabs waiting for one. */
  async destroyDetachedWindows(): Promise<void> {
    const bridge = this.platform.desktop();
    if (bridge) {
      for (let slot = 1; slot <= MAX_DETACHED_WINDOWS; slot++) {
        try {
          const labels = await bridge.invoke('window|get_all_windows');
          const label = slotWindowLabel(slot);
          if (labels.includes(label)) await bridge.invoke('window|destroy', { label });
        } catch {
          // A window that is already gone needs no closing.
        }
      }
    }
    for (const handle of this.opened.values()) {
      try {
        if (!handle.closed) handle.close();
      } catch {
        // Closed by the user meanwhile.
      }
    }
    this.opened.clear();
    for (const waiting of this.pending.values()) clearTimeout(waiting.timer);
    this.pending.clear();
  }

  /** Empties the theme builder's stored state and reloads (the detached windows go first). */
  async resetThemeBuilderAndReload(): Promise<void> {
    if (this.platform.desktop()) {
      try {
        await this.destroyDetachedWindows();
      } catch {
        // The reload goes on.
      }
    }
    try {
      this.platform.localStorage()?.removeItem('theme-builder-storage');
    } catch {
      // Nothing stored to remove.
    }
    this.platform.reload();
  }

  /** The pointer's screen position inside the desktop shell; null elsewhere or on failure. */
  async getCursorPosition(): Promise<ScreenPoint | null> {
    const bridge = this.platform.desktop();
    if (!bridge) return null;
    try {
      const point = await bridge.invoke('window|cursor_position');
      return point && typeof point.x === 'number' && typeof point.y === 'number' ? { x: point.x, y: point.y } : null;
    } catch {
      return null;
    }
  }

  private detachChannel() {
    return this.platform.channel(DETACH_CHANNEL);
  }
}
