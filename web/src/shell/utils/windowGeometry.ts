// The main window's position, size and maximised state, saved when it closes and restored
// before it is shown, so it opens where the user left it (or centred when that monitor is gone).
import type { BridgeMonitor } from '../../generated/bridgeCommands';
import type { BridgeInvoke } from '../../utils/desktopBridge';
import { isDesktopApp } from '../../utils/isDesktopApp';

export const MAIN_WINDOW_STATE_KEY = 'vorlane2-main-window-state';
const PROBE = 50;

interface Rect {
  x: number;
  y: number;
  width: number;
  height: number;
}

export interface MainWindowState {
  maximized: boolean;
  monitor: Rect;
  geometry?: Rect;
}

/** The bridge's calls, as the window's place needs them. */
export type Invoke = BridgeInvoke;

export interface GeometryEnvironment {
  invoke: Invoke | null;
  storage: Pick<Storage, 'getItem' | 'setItem'> | null;
  /** The page was reloaded (after clearing the cache or a sign-out): the window stays put. */
  reloaded: boolean;
}

function pageEnvironment(): GeometryEnvironment {
  const bridge = isDesktopApp() ? window.__VORLANE__! : null;
  let reloaded = false;
  try {
    const entry = performance.getEntriesByType('navigation')[0] as PerformanceNavigationTiming | undefined;
    reloaded = entry?.type === 'reload';
  } catch {
    reloaded = false;
  }
  let storage: Storage | null = null;
  try {
    storage = localStorage;
  } catch {
    storage = null;
  }
  return { invoke: bridge ? (cmd, ...args) => bridge.invoke(cmd, ...args) : null, storage, reloaded };
}

const isRect = (v: unknown): v is Rect =>
  typeof v === 'object' && v !== null && ['x', 'y', 'width', 'height'].every((k) => typeof (v as Record<string, unknown>)[k] === 'number');

function readStored(storage: GeometryEnvironment['storage']): MainWindowState | null {
  try {
    const value = JSON.parse(storage?.getItem(MAIN_WINDOW_STATE_KEY) ?? 'null') as Partial<MainWindowState> | null;
    if (!value || typeof value.maximized !== 'boolean' || !isRect(value.monitor)) return null;
    if (value.geometry !== undefined && !isRect(value.geometry)) return null;
    return value as MainWindowState;
  } catch {
    return null;
  }
}

const monitorRect = (m: BridgeMonitor): Rect => ({ x: m.position.x, y: m.position.y, width: m.size.width, height: m.size.height });
const contains = (r: Rect, x: number, y: number) => x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height;

export async function saveMainWindowState(env: GeometryEnvironment = pageEnvironment()): Promise<void> {
  const { invoke, storage } = env;
  if (!invoke) return;
  try {
    if (await invoke('window|is_minimized')) return;
    const monitor = await invoke('window|current_monitor');
    if (!monitor) return;
    const maximized = await invoke('window|is_maximized');
    const state: MainWindowState = { maximized, monitor: monitorRect(monitor) };
    // A window closed maximised keeps the normal place saved at an earlier close.
    const previous = readStored(storage)?.geometry;
    if (previous) state.geometry = previous;
    if (!maximized) {
      const size = await invoke('window|inner_size');
      if (size.width > 0 && size.height > 0) {
        const position = await invoke('window|outer_position');
        state.geometry = { x: position.x, y: position.y, width: size.width, height: size.height };
      }
    }
    storage?.setItem(MAIN_WINDOW_STATE_KEY, JSON.stringify(state));
  } catch {
    // The window closes all the same.
  }
}

export async function restoreMainWindowState(env: GeometryEnvironment = pageEnvironment()): Promise<void> {
  const { invoke, storage, reloaded } = env;
  if (!invoke || reloaded) return;
  const stored = readStored(storage);
  if (!stored) return;
  try {
    const monitors = await invoke('window|available_monitors');
    const target = monitors.find((m) => contains(monitorRect(m), stored.monitor.x + PROBE, stored.monitor.y + PROBE));
    if (!target) return;
    const rect = monitorRect(target);
    // The host places windows in logical pixels; the stored values are physical.
    const scale = target.scaleFactor && target.scaleFactor > 0 ? target.scaleFactor : 1;
    const g = stored.geometry;
    if (g && contains(rect, g.x + PROBE, g.y + PROBE)) {
      await invoke('window|set_position', { x: g.x / scale, y: g.y / scale });
      await invoke('window|set_size', { width: g.width / scale, height: g.height / scale });
    } else {
      await invoke('window|set_position', { x: (rect.x + PROBE) / scale, y: (rect.y + PROBE) / scale });
    }
    if (stored.maximized) await invoke('window|maximize');
  } catch {
    // The window keeps the placement of its configuration.
  }
}
