// The action log of one window: newest first, at most 1,000 entries. Entries pushed here are
// relayed to the other windows, which merge them; ids never collide between windows because
// each counts from its own base (its detached slot × 1,000,000,000).
import { useSyncExternalStore } from 'react';
import { createStore, type StoreHook } from '../../../utils/createStore';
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

/** A new list with `entry` first and at most the limit's number of entries. */
function prepended(entries: readonly ActionLogEntry[], entry: ActionLogEntry): ActionLogEntry[] {
  const next = entries.slice(0, ACTIVITY_LOG_LIMIT - 1);
  next.unshift(entry);
  return next;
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

  // Pushed entries wait here, oldest first, until the list is next read or, when a reader
  // listens, the current task ends: a cascade of rules pushes several entries per edit, and
  // copying the list of 1,000 and telling its readers once per entry cost as much as the
  // edit's own rules. With nobody listening they wait for the next read, at most a full log.
  let pending: ActionLogEntry[] = [];
  let flushQueued = false;
  let listening = 0;
  let setEntries: (entries: readonly ActionLogEntry[]) => void = () => {};
  let readEntries: () => readonly ActionLogEntry[] = () => [];
  const flush = () => {
    flushQueued = false;
    if (pending.length === 0) return;
    const fresh = pending.reverse();
    pending = [];
    if (fresh.length >= ACTIVITY_LOG_LIMIT) {
      setEntries(fresh.slice(0, ACTIVITY_LOG_LIMIT));
      return;
    }
    // The older entries copied once, behind the fresh ones, up to the limit.
    const older = readEntries();
    const kept = Math.min(older.length, ACTIVITY_LOG_LIMIT - fresh.length);
    for (let i = 0; i < kept; i += 1) fresh.push(older[i]!);
    setEntries(fresh);
  };
  const queueFlush = () => {
    if (flushQueued) return;
    flushQueued = true;
    queueMicrotask(flush);
  };

  const inner = createStore<ActivityLogState>(({ getState: get, setState: set }) => ({
    entries: [],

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
      pending.push(entry);
      if (listening > 0) queueFlush();
      else if (pending.length >= ACTIVITY_LOG_LIMIT) flush();
      relay?.pushed(entry);
      return id;
    },

    merge(entry) {
      flush();
      const { entries } = get();
      if (entries.some((e) => e.Id === entry.Id)) return;
      set({ entries: prepended(entries, entry) });
    },

    hydrate(given) {
      flush();
      const { entries } = get();
      const present = new Set(entries.map((e) => e.Id));
      const fresh = given.filter((e) => !present.has(e.Id));
      if (fresh.length === 0) return;
      let next = [...fresh, ...entries];
      if (next.length > ACTIVITY_LOG_LIMIT) {
        next = next
          .sort((a, b) => (a.timestamp < b.timestamp ? 1 : a.timestamp > b.timestamp ? -1 : 0))
          .slice(0, ACTIVITY_LOG_LIMIT);
      }
      set({ entries: next });
    },

    clear() {
      pending = [];
      set({ entries: [] });
      relay?.cleared();
    },

    clearLocal() {
      pending = [];
      set({ entries: [] });
    },
  }));

  const readState = inner.getState;
  readEntries = () => readState().entries;
  setEntries = (entries) => inner.setState({ entries });
  const subscribe = (listener: () => void) => {
    listening += 1;
    const off = inner.subscribe(listener);
    // What was pushed while nobody listened reaches the new reader at the end of the task.
    if (pending.length > 0) queueFlush();
    let on = true;
    return () => {
      if (!on) return;
      on = false;
      listening -= 1;
      off();
    };
  };
  const identity = (s: ActivityLogState) => s as unknown;
  // React reads the list as last handed over (reading it must not change it); its readers are
  // told once the pending entries are handed over, at the end of the task.
  function useLog<T = ActivityLogState>(selector?: (state: ActivityLogState) => T): T {
    const select = (selector ?? identity) as (state: ActivityLogState) => T;
    return useSyncExternalStore(subscribe, () => select(readState()), () => select(readState()));
  }
  const store = Object.assign(useLog, {
    // Whoever reads the log outside React sees every entry pushed so far.
    getState: () => {
      flush();
      return readState();
    },
    setState: inner.setState,
    subscribe,
  }) as StoreHook<ActivityLogState>;

  return {
    store,
    setRelay(next) {
      relay = next;
    },
  };
}
