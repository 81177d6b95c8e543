// What the window machinery needs of the browser and the desktop shell, behind one interface
// so that several windows can be played in one test process.
import type { DesktopBridge } from '../../../utils/desktopBridge';
import { getWindowLabel } from '../../../utils/getWindowLabel';
import { isDesktopApp } from '../../../utils/isDesktopApp';

export interface HeldLock {
  name?: string;
}

/** The part of the Web Locks API the windows use. */
export interface LockManagerLike {
  request(
    name: string,
    options: { ifAvailable?: boolean; signal?: AbortSignal },
    callback: (lock: HeldLock | null) => unknown,
  ): Promise<unknown>;
  query(): Promise<{ held?: HeldLock[]; pending?: HeldLock[] }>;
}

/** A broadcast channel: what one window posts, every other window of the origin receives. */
export interface WindowChannel {
  post(message: unknown): void;
  listen(listener: (message: unknown) => void): () => void;
}

/** A browser window this page opened. */
export interface BrowserWindowHandle {
  readonly closed: boolean;
  close(): void;
}

export interface WindowPlatform {
  /** The named locks of the browser, or null when it has none. */
  locks(): LockManagerLike | null;
  /** The channel of that name (one per name for the page's life). */
  channel(name: string): WindowChannel;
  /** The page address's query part ("?detached=2&…"). */
  search(): string;
  localStorage(): Storage | null;
  /** The desktop shell's bridge, or null in a plain browser. */
  desktop(): DesktopBridge | null;
  openBrowserWindow(url: string): BrowserWindowHandle | null;
  reload(): void;
  windowLabel(): string;
}

function browserChannel(name: string): WindowChannel {
  const listeners = new Set<(message: unknown) => void>();
  let channel: BroadcastChannel | null = null;
  try {
    channel = new BroadcastChannel(name);
    channel.onmessage = (event: MessageEvent) => {
      for (const listener of [...listeners]) listener(event.data);
    };
  } catch {
    // A page without broadcast channels works alone.
    channel = null;
  }
  return {
    post(message) {
      try {
        channel?.postMessage(message);
      } catch {
        // A message that cannot be cloned reaches nobody; the sender goes on.
      }
    },
    listen(listener) {
      listeners.add(listener);
      return () => {
        listeners.delete(listener);
      };
    },
  };
}

/** The real browser (and desktop shell) under the page. */
export function browserWindowPlatform(): WindowPlatform {
  const channels = new Map<string, WindowChannel>();
  return {
    locks: () => {
      const locks = typeof navigator !== 'undefined' ? (navigator as { locks?: unknown }).locks : undefined;
      return locks ? (locks as LockManagerLike) : null;
    },
    channel(name) {
      let channel = channels.get(name);
      if (!channel) {
        channel = browserChannel(name);
        channels.set(name, channel);
      }
      return channel;
    },
    search: () => (typeof window === 'undefined' ? '' : window.location.search),
    localStorage: () => {
      try {
        return typeof window === 'undefined' ? null : window.localStorage;
      } catch {
        return null;
      }
    },
    desktop: () => (isDesktopApp() ? window.__VORLANE__! : null),
    openBrowserWindow: (url) => (typeof window === 'undefined' ? null : window.open(url, '_blank')),
    reload: () => window.location.reload(),
    windowLabel: getWindowLabel,
  };
}
