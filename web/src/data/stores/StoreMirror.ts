// The page's copy of one core store, kept in step by the core's deltas. Records are frozen
// and a record object is replaced only when the core sends that record again, so a reader
// holding one can compare by identity. Listeners are told per store and per record, so a
// component that reads one record is woken only when that record changes.
import type { EntityRecord, SetMoves, StoreDelta, ValidationEntry } from '../../core/coreTypes';

export interface StoreStatus {
  readonly isLoading: boolean;
  readonly error: string | null;
  readonly lastKnownTotalItems: number | null;
}

type Listener = () => void;

/** How many record changes a mirror keeps the ids of (`idsChangedSince`). */
const CHANGES_KEPT = 4096;

function deepFreeze<T>(value: T): T {
  if (value !== null && typeof value === 'object' && !Object.isFrozen(value)) {
    Object.freeze(value);
    for (const inner of Object.values(value as object)) deepFreeze(inner);
  }
  return value;
}

function move(set: Set<string>, moves: SetMoves | undefined): boolean {
  if (!moves) return false;
  for (const id of moves.removed ?? []) set.delete(id);
  for (const id of moves.added ?? []) set.add(id);
  return true;
}

/** The fields of either record whose values differ (objects compared by their JSON texts). */
function changedFields(before: EntityRecord, after: EntityRecord): string[] {
  const out: string[] = [];
  const same = (a: unknown, b: unknown) =>
    Object.is(a, b) || (a !== null && b !== null && typeof a === 'object' && typeof b === 'object' && JSON.stringify(a) === JSON.stringify(b));
  for (const key of Object.keys(after)) if (!same(before[key], after[key])) out.push(key);
  for (const key of Object.keys(before)) if (!(key in after)) out.push(key);
  return out;
}

export class StoreMirror {
  readonly entity: string;
  /** The core's change counter of this store, as of the last delta applied. */
  version = 0;
  readonly items = new Map<string, EntityRecord>();
  readonly createdItemIds = new Set<string>();
  readonly modifiedItemIds = new Set<string>();
  readonly deletedItemIds = new Set<string>();
  insertionPositions = new Map<string, string>();
  readonly validationState = new Map<string, ValidationEntry>();
  status: StoreStatus = Object.freeze({ isLoading: false, error: null, lastKnownTotalItems: null });

  private itemsList: readonly EntityRecord[] | undefined;
  /** Counts changes of the item cache (what list readers depend on). */
  itemsVersion = 0;
  /** Counts changes of the change sets, insertion positions and validation. */
  trackingVersion = 0;
  /**
   * Counts changes of the records, their validation and the created and deleted sets: not of
   * the modified marks alone (a save's answer) nor of the status (a save's start and end).
   */
  recordsVersion = 0;
  /**
   * Per record: the fields that differ from its pre-change copy, as the core last answered
   * (`EntityStore.isFieldModified`); dropped whenever the record or its modified mark moves.
   */
  readonly modifiedFieldsCache = new Map<string, ReadonlySet<string>>();
  /**
   * Counts the changes of single records: written, removed, or given another validation entry.
   * `idsChangedSince` tells which records moved after one of its values.
   */
  changeMark = 0;
  /** The ids of the last changes counted, in their order: the first came after `changeLogFrom`. */
  private changeLog: string[] = [];
  private changeLogFrom = 0;
  private readonly listeners = new Set<Listener>();
  private readonly recordListeners = new Map<string, Set<Listener>>();
  private readonly fieldListeners = new Map<string, Map<string, Set<Listener>>>();
  private readonly validationListeners = new Map<string, Set<Listener>>();
  private pendingIds: Set<string> | 'all' = new Set();
  /** Per record of the pending deltas: the fields that moved, or 'all' (new, removed, re-marked). */
  private pendingFields = new Map<string, Set<string> | 'all'>();
  private pendingValidation = new Set<string>();
  private pendingStore = false;

  constructor(entity: string) {
    this.entity = entity;
  }

  /** Applies one delta; the listeners are told by `notify`, once per batch of deltas. */
  apply(delta: StoreDelta): void {
    this.version = delta.version;
    this.pendingStore = true;
    let itemsMoved = false;
    let tracking = false;
    if (delta.cleared) {
      this.changeMark += 1;
      this.changeLogFrom = this.changeMark;
      this.changeLog = [];
      this.items.clear();
      this.createdItemIds.clear();
      this.modifiedItemIds.clear();
      this.deletedItemIds.clear();
      this.insertionPositions = new Map();
      this.validationState.clear();
      this.modifiedFieldsCache.clear();
      this.pendingIds = 'all';
      itemsMoved = tracking = true;
    }
    for (const id of delta.removed ?? []) {
      this.logChange(id);
      if (this.items.delete(id)) itemsMoved = true;
      this.modifiedFieldsCache.delete(id);
      this.touch(id);
      this.pendingFields.set(id, 'all');
    }
    for (const [id, record] of delta.upserted ?? []) {
      const previous = this.items.get(id);
      this.items.set(id, deepFreeze(record));
      this.logChange(id);
      this.modifiedFieldsCache.delete(id);
      this.touch(id);
      // The per-field notices: the fields whose values moved since the page's last copy.
      if (previous) this.touchFields(id, changedFields(previous, record));
      else this.pendingFields.set(id, 'all');
      itemsMoved = true;
    }
    const created = move(this.createdItemIds, delta.createdItemIds);
    tracking = created || tracking;
    tracking = move(this.modifiedItemIds, delta.modifiedItemIds) || tracking;
    // A record entering or leaving the modified set (an edit, a save, a revert) may change the
    // modified mark of any of its fields.
    for (const id of [...(delta.modifiedItemIds?.added ?? []), ...(delta.modifiedItemIds?.removed ?? [])]) {
      this.modifiedFieldsCache.delete(id);
      this.touch(id);
      this.pendingFields.set(id, 'all');
    }
    const deleted = move(this.deletedItemIds, delta.deletedItemIds);
    tracking = deleted || tracking;
    if (delta.insertionPositions) {
      this.insertionPositions = new Map(delta.insertionPositions);
      tracking = true;
    }
    const validation = delta.validation ?? [];
    for (const [id, given] of validation) {
      // Records with the same findings share one entry, given once.
      const entry = typeof given === 'number' ? validation[given]?.[1] : given;
      if (entry === null || typeof entry !== 'object') this.validationState.delete(id);
      else this.validationState.set(id, deepFreeze(entry));
      this.logChange(id);
      this.touch(id);
      this.pendingValidation.add(id);
      tracking = true;
    }
    if (delta.state) this.status = Object.freeze({ ...delta.state });
    if (itemsMoved) {
      this.itemsVersion++;
      this.itemsList = undefined;
    }
    if (tracking) this.trackingVersion++;
    if (itemsMoved || created || deleted || validation.length > 0) this.recordsVersion++;
  }

  /** Every cached record in cache order; the same array until the cache changes. */
  itemsArray(): readonly EntityRecord[] {
    this.itemsList ??= Object.freeze([...this.items.values()]);
    return this.itemsList;
  }

  subscribe(listener: Listener): () => void {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  }

  /** Told when the record of that id is written, removed, or its validation changes. */
  subscribeRecord(id: string, listener: Listener): () => void {
    let set = this.recordListeners.get(id);
    if (!set) {
      set = new Set();
      this.recordListeners.set(id, set);
    }
    set.add(listener);
    return () => {
      const current = this.recordListeners.get(id);
      if (!current) return;
      current.delete(listener);
      if (current.size === 0) this.recordListeners.delete(id);
    };
  }

  /**
   * Told when that field of that record changes value or may have changed its modified mark,
   * or the record comes or goes, or the store is reset: what a bound field control reads.
   * Other edits of the record do not wake it.
   */
  subscribeField(id: string, field: string, listener: Listener): () => void {
    let byField = this.fieldListeners.get(id);
    if (!byField) {
      byField = new Map();
      this.fieldListeners.set(id, byField);
    }
    let set = byField.get(field);
    if (!set) {
      set = new Set();
      byField.set(field, set);
    }
    set.add(listener);
    return () => {
      const fields = this.fieldListeners.get(id);
      const current = fields?.get(field);
      if (!fields || !current) return;
      current.delete(listener);
      if (current.size === 0) fields.delete(field);
      if (fields.size === 0) this.fieldListeners.delete(id);
    };
  }

  /** Told when the validation entry of that record changes (or the store is reset). */
  subscribeValidation(id: string, listener: Listener): () => void {
    let set = this.validationListeners.get(id);
    if (!set) {
      set = new Set();
      this.validationListeners.set(id, set);
    }
    set.add(listener);
    return () => {
      const current = this.validationListeners.get(id);
      if (!current) return;
      current.delete(listener);
      if (current.size === 0) this.validationListeners.delete(id);
    };
  }

  /** Tells the listeners of what the applied deltas changed. */
  notify(): void {
    if (!this.pendingStore) return;
    const ids = this.pendingIds;
    const fields = this.pendingFields;
    const validation = this.pendingValidation;
    this.pendingIds = new Set();
    this.pendingFields = new Map();
    this.pendingValidation = new Set();
    this.pendingStore = false;
    const wake: Listener[] = [...this.listeners];
    if (ids === 'all') {
      for (const set of this.recordListeners.values()) wake.push(...set);
      for (const byField of this.fieldListeners.values()) for (const set of byField.values()) wake.push(...set);
      for (const set of this.validationListeners.values()) wake.push(...set);
    } else {
      for (const id of ids) {
        const set = this.recordListeners.get(id);
        if (set) wake.push(...set);
      }
      for (const [id, moved] of fields) {
        const byField = this.fieldListeners.get(id);
        if (!byField) continue;
        if (moved === 'all') {
          for (const set of byField.values()) wake.push(...set);
        } else {
          for (const field of moved) {
            const set = byField.get(field);
            if (set) wake.push(...set);
          }
        }
      }
      for (const id of validation) {
        const set = this.validationListeners.get(id);
        if (set) wake.push(...set);
      }
    }
    for (const listener of wake) listener();
  }

  /**
   * The ids of the records written, removed or given another validation entry since `mark` (a
   * value `changeMark` had), each once: undefined when the store was emptied since, or the mark
   * is older than the changes kept.
   */
  idsChangedSince(mark: number): string[] | undefined {
    if (mark < this.changeLogFrom || mark > this.changeMark) return undefined;
    return [...new Set(this.changeLog.slice(mark - this.changeLogFrom))];
  }

  private logChange(id: string): void {
    this.changeLog.push(id);
    this.changeMark += 1;
    // Readers ask about the last few changes: the older half goes when the log grows long.
    if (this.changeLog.length > CHANGES_KEPT) {
      const dropped = this.changeLog.length - CHANGES_KEPT / 2;
      this.changeLog = this.changeLog.slice(dropped);
      this.changeLogFrom += dropped;
    }
  }

  private touch(id: string): void {
    if (this.pendingIds !== 'all') this.pendingIds.add(id);
  }

  private touchFields(id: string, moved: Iterable<string>): void {
    const pending = this.pendingFields.get(id);
    if (pending === 'all') return;
    const set = pending ?? new Set<string>();
    for (const field of moved) set.add(field);
    this.pendingFields.set(id, set);
  }
}
