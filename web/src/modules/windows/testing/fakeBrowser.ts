// Several windows of one browser profile in one test process: named locks with the Web Locks
// semantics the windows rely on (exclusive, "if available", waiting, abort, freed when the
// window closes) and broadcast channels that deliver a structured copy to every other window.
import { MemoryStorage } from '../../session/testing';
import type { DesktopBridge } from '../../../utils/desktopBridge';
import type { BrowserWindowHandle, HeldLock, LockManagerLike, WindowChannel, WindowPlatform } from '../state/WindowPlatform';

interface Waiter {
  owner: number;
  grant: () => void;
  cancel: (error: unknown) => void;
}

class FakeLocks {
  private readonly holders = new Map<string, number>();
  private readonly queues = new Map<string, Waiter[]>();
  private readonly releases = new Map<string, () => void>();

  view(owner: number, closed: () => boolean): LockManagerLike {
    return {
      request: (name, options, callback) =>
        new Promise((resolve, reject) => {
          const run = () => {
            this.holders.set(name, owner);
            let released = false;
            const release = () => {
              if (released) return;
              released = true;
              if (this.holders.get(name) === owner) this.holders.delete(name);
              this.releases.delete(`${owner}:${name}`);
              this.grantNext(name);
            };
            this.releases.set(`${owner}:${name}`, release);
            Promise.resolve()
              .then(() => callback({ name }))
              .then(
                (value) => {
                  release();
                  resolve(value);
                },
                (error) => {
                  release();
                  reject(error);
                },
              );
          };
          if (closed()) return reject(new Error('window closed'));
          if (!this.holders.has(name)) return run();
          if (options.ifAvailable) {
            Promise.resolve()
              .then(() => callback(null))
              .then(resolve, reject);
            return;
          }
          const waiter: Waiter = { owner, grant: run, cancel: reject };
          const queue = this.queues.get(name) ?? [];
          queue.push(waiter);
          this.queues.set(name, queue);
          options.signal?.addEventListener('abort', () => {
            const list = this.queues.get(name) ?? [];
            const at = list.indexOf(waiter);
            if (at >= 0) list.splice(at, 1);
            reject(new DOMException('aborted', 'AbortError'));
          });
        }),
      query: async () => ({
        held: [...this.holders.keys()].map((name): HeldLock => ({ name })),
        pending: [...this.queues.entries()].flatMap(([name, list]) => list.map((): HeldLock => ({ name }))),
      }),
    };
  }

  /** What the browser does when a window closes: its locks are freed, its requests dropped. */
  closeOwner(owner: number): void {
    for (const [name, list] of this.queues)
      this.queues.set(
        name,
        list.filter((w) => w.owner !== owner),
      );
    for (const [key, release] of [...this.releases]) if (key.startsWith(`${owner}:`)) release();
  }

  private grantNext(name: string): void {
    const queue = this.queues.get(name);
    const next = queue?.shift();
    if (next) next.grant();
  }
}

interface Subscriber {
  owner: number;
  deliver: (message: unknown) => void;
}

/** One browser profile: its locks, its channels, its local storage. */
export class FakeBrowser {
  readonly locks = new FakeLocks();
  readonly localStorage = new MemoryStorage();
  /** Every message posted, by channel, in order (for assertions). */
  readonly posted: { channel: string; from: number; message: unknown }[] = [];
  private readonly subscribers = new Map<string, Subscriber[]>();
  private nextOwner = 1;
  readonly opened: string[] = [];

  newOwner(): number {
    return this.nextOwner++;
  }

  channel(name: string, owner: number, closed: () => boolean): WindowChannel {
    return {
      post: (message) => {
        if (closed()) return;
        const copy = structuredClone(message);
        this.posted.push({ channel: name, from: owner, message: copy });
        for (const subscriber of [...(this.subscribers.get(name) ?? [])])
          if (subscriber.owner !== owner) queueMicrotask(() => subscriber.deliver(structuredClone(copy)));
      },
      listen: (listener) => {
        const subscriber: Subscriber = { owner, deliver: (m) => !closed() && listener(m) };
        const list = this.subscribers.get(name) ?? [];
        list.push(subscriber);
        this.subscribers.set(name, list);
        return () => {
          const current = this.subscribers.get(name) ?? [];
          const at = current.indexOf(subscriber);
          if (at >= 0) current.splice(at, 1);
        };
      },
    };
  }
}

export interface FakeWindow {
  platform: WindowPlatform;
  owner: number;
  label: string;
  reloads: number;
  close(): void;
}

export interface FakeWindowOptions {
  search?: string;
  label?: string;
  withoutLocks?: boolean;
  desktop?: DesktopBridge | null;
  /** What window.open answers (null: a blocked pop-up). */
  openWindow?: (url: string) => BrowserWindowHandle | null;
}

/** A window of that browser profile. */
export function openFakeWindow(browser: FakeBrowser, options: FakeWindowOptions = {}): FakeWindow {
  const owner = browser.newOwner();
  let closed = false;
  const channels = new Map<string, WindowChannel>();
  const win: FakeWindow = {
    owner,
    label: options.label ?? `window-${owner}`,
    reloads: 0,
    platform: {
      locks: () => (options.withoutLocks ? null : browser.locks.view(owner, () => closed)),
      channel: (name) => {
        let channel = channels.get(name);
        if (!channel) {
          channel = browser.channel(name, owner, () => closed);
          channels.set(name, channel);
        }
        return channel;
      },
      search: () => options.search ?? '',
      localStorage: () => browser.localStorage,
      desktop: () => options.desktop ?? null,
      openBrowserWindow: (url) => {
        browser.opened.push(url);
        return options.openWindow ? options.openWindow(url) : { closed: false, close() {} };
      },
      reload: () => {
        win.reloads++;
      },
      windowLabel: () => win.label,
    },
    close() {
      closed = true;
      browser.locks.closeOwner(owner);
    },
  };
  return win;
}

/** Lets every queued channel delivery and lock grant run (microtasks only: fake timers stay still). */
export async function settle(rounds = 50): Promise<void> {
  for (let i = 0; i < rounds; i++) await Promise.resolve();
}
