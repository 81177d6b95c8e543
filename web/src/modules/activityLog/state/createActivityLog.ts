// The action log of one window: newest first, at most 1,000 entries. Entries pushed here are
// relayed to the other windows, which merge them; ids never collide between windows because
// each counts from its own base (its detached slot × 1,000,000,000).
import { useSyncExternalStore } from 'react';
import type { StoreHook } from '../../../utils/createStore';
import type { ActionLogEntry, NewActionLogEntry } from '../utils/ActionLogEntry';

export const ACTIVITY_LOG_LIMIT = 1_000;
export const LOG_ID_BASE_PER_SLOT = 1_000_000_000;

export interface ActivityLogRelay {
  pushed(entry: ActionLogEntry): void;
  cleared(): void;
}

export interface ActivityLogState {
  entries: readonly ActionLogEntry[];
  push(entry: NewActionLogEntry): number;
  merge(entry: ActionLogEntry): void;
  hydrate(entries: readonly ActionLogEntry[]): void;
  clear(): void;
  clearLocal(): void;
}

export interface ActivityLogOptions {
  /** This window's detached slot (null for the main window), read at the first push. */
  slot: () => number | null;
  now?: () => Date;
}

export interface ActivityLog {
  store: StoreHook<ActivityLogState>;
  /** The relay of the window sync channel (one at a time; null removes it). */
  setRelay(relay: ActivityLogRelay | null): void;
}

export function createActivityLog(options: ActivityLogOptions): ActivityLog {
  let relay: ActivityLogRelay | null = null;
  let idBase: number | null = null;
  let idCounter = 1;
  let pushCounter = 0;
  // The clock in milliseconds: a Date is made only when the millisecond changes.
  const clock = options.now ? () => options.now!().getTime() : Date.now;
  // A cascade pushes many entries within the same millisecond: its texts are made once.
  let stamped = { ms: Number.NaN, timestamp: '', timeLabel: '' };
  const stamp = (ms: number) => {
    if (ms !== stamped.ms) {
      const at = new Date(ms);
      stamped = { ms, timestamp: at.toISOString(), timeLabel: at.toTimeString().slice(0, 8) };
    }
    return stamped;
  };

  // The entries oldest first, appended to as they come (cut back to the newest 1,000 once
  // twice as many): a cascade of rules pushes several entries per edit, and a list of 1,000
  // copied at each push, or at the end of each task, cost as much as the edit's own rules.
  // The list newest first is made when it is read, once per change.
  let log: ActionLogEntry[] = [];
  let view: ActivityLogState | null = null;
  const listeners = new Set<() => void>();
  let tellQueued = false;
  const tell = () => {
    tellQueued = false;
    for (const listener of [...listeners]) listener();
  };
  /** The log changed: its readers are told once, at the end of the task. */
  const changed = () => {
    view = null;
    if (listeners.size === 0 || tellQueued) return;
    tellQueued = true;
    queueMicrotask(tell);
  };
  const newestFirst = (): ActionLogEntry[] => {
    const from = Math.max(0, log.length - ACTIVITY_LOG_LIMIT);
    const entries = log.slice(from);
    entries.reverse();
    return entries;
  };
  const replace = (entriesNewestFirst: readonly ActionLogEntry[]) => {
    log = entriesNewestFirst.slice(0, ACTIVITY_LOG_LIMIT).reverse();
    changed();
  };

  const actions: Omit<ActivityLogState, 'entries'> = {
    push(given) {
      idBase ??= (options.slot() ?? 0) * LOG_ID_BASE_PER_SLOT;
      const id = idBase + idCounter++;
      pushCounter++;
      const parentId = given.ParentId ?? null;
      const { timestamp, timeLabel } = stamp(clock());
      const entry: ActionLogEntry = {
        ...given,
        Id: id,
        ParentId: parentId,
        Position: parentId === null ? -pushCounter : pushCounter,
        timestamp,
        timeLabel,
      };
      log.push(entry);
      if (log.length >= 2 * ACTIVITY_LOG_LIMIT) log = log.slice(-ACTIVITY_LOG_LIMIT);
      changed();
      relay?.pushed(entry);
      return id;
    },

    merge(entry) {
      const from = Math.max(0, log.length - ACTIVITY_LOG_LIMIT);
      for (let i = from; i < log.length; i += 1) if (log[i]!.Id === entry.Id) return;
      log.push(entry);
      if (log.length >= 2 * ACTIVITY_LOG_LIMIT) log = log.slice(-ACTIVITY_LOG_LIMIT);
      changed();
    },

    hydrate(given) {
      const entries = newestFirst();
      const present = new Set(entries.map((e) => e.Id));
      const fresh = given.filter((e) => !present.has(e.Id));
      if (fresh.length === 0) return;
      let next = [...fresh, ...entries];
      if (next.length > ACTIVITY_LOG_LIMIT) {
        next = next.sort((a, b) => (a.timestamp < b.timestamp ? 1 : a.timestamp > b.timestamp ? -1 : 0));
      }
      replace(next);
    },

    clear() {
      replace([]);
      relay?.cleared();
    },

    clearLocal() {
      replace([]);
    },
  };

  /** The state as it stands, the same object until the log changes. */
  const current = (): ActivityLogState => {
    if (view) return view;
    let entries: readonly ActionLogEntry[] | null = null;
    view = {
      ...actions,
      get entries() {
        return (entries ??= newestFirst());
      },
    };
    return view;
  };
  const subscribe = (listener: () => void) => {
    listeners.add(listener);
    return () => {
      listeners.delete(listener);
    };
  };
  const identity = (s: ActivityLogState) => s as unknown;
  function useLog<T = ActivityLogState>(selector?: (state: ActivityLogState) => T): T {
    const select = (selector ?? identity) as (state: ActivityLogState) => T;
    return useSyncExternalStore(subscribe, () => select(current()), () => select(current()));
  }
  const store = Object.assign(useLog, {
    getState: current,
    setState(patch: Partial<ActivityLogState> | ((state: ActivityLogState) => Partial<ActivityLogState>)) {
      const members = typeof patch === 'function' ? patch(current()) : patch;
      if (members.entries) replace(members.entries);
    },
    subscribe,
  }) as StoreHook<ActivityLogState>;

  return {
    store,
    setRelay(next) {
      relay = next;
    },
  };
}
