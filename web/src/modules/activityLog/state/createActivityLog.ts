// The action log of one window: newest first, at most 1,000 entries. Entries pushed here are
// relayed to the other windows, which merge them; ids never collide between windows because
// each counts from its own base (its detached slot × 1,000,000,000).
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

export function createActivityLog(options: ActivityLogOptions): ActivityLog {
  let relay: ActivityLogRelay | null = null;
  let idBase: number | null = null;
  let idCounter = 1;
  let pushCounter = 0;
  const now = options.now ?? (() => new Date());

  const store = createStore<ActivityLogState>(({ getState: get, setState: set }) => ({
    entries: [],

    push(given) {
      idBase ??= (options.slot() ?? 0) * LOG_ID_BASE_PER_SLOT;
      const id = idBase + idCounter++;
      pushCounter++;
      const parentId = given.ParentId ?? null;
      const at = now();
      const entry: ActionLogEntry = {
        ...given,
        Id: id,
        ParentId: parentId,
        Position: parentId === null ? -pushCounter : pushCounter,
        timestamp: at.toISOString(),
        timeLabel: at.toTimeString().slice(0, 8),
      };
      set({ entries: [entry, ...get().entries].slice(0, ACTIVITY_LOG_LIMIT) });
      relay?.pushed(entry);
      return id;
    },

    merge(entry) {
      const { entries } = get();
      if (entries.some((e) => e.Id === entry.Id)) return;
      set({ entries: [entry, ...entries].slice(0, ACTIVITY_LOG_LIMIT) });
    },

    hydrate(given) {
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
      set({ entries: [] });
      relay?.cleared();
    },

    clearLocal() {
      set({ entries: [] });
    },
  }));

  return {
    store,
    setRelay(next) {
      relay = next;
    },
  };
}
