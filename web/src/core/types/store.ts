// The shapes of the values that the core's store operations take and answer, as their signatures
// name them (core/ops/); the page's modules import them from here.
import type { CoreToast, EntityRecord, FilterGroup, OrderBy, PlanStep, QueryStart, RequestDescriptor, SendOutcome } from '../coreTypes';

// ---- Arguments of the store operations.

/** One id or a list of them: the core reads either. */
export type IdOrIds = string | readonly string[];

/** A record given inline, or the id of a record of the store's cache. */
export type RecordOrId = string | EntityRecord;

export interface LocalOptions {
  skipRules?: boolean;
}

/** One record's updates in a batch of local edits. */
export interface ItemUpdate {
  id: string;
  updates: EntityRecord;
}

/** A field value a server's answer sets on a loaded record. */
export interface FieldChange {
  field: string;
  value: unknown;
}

export interface GetAllQuery {
  pageSize?: number;
  page?: number;
  filterTree?: FilterGroup | null;
  relations?: string[];
  orderBy?: OrderBy | null;
  /** Relation name → the store that holds its records ("payingClient" → "client"). */
  navigationToStore?: Record<string, string>;
}

export interface RawQuery {
  pageSize?: number;
  page?: number;
  filterTree?: FilterGroup | null;
  orderBy?: OrderBy | null;
  groupBy?: string | null;
}

/** What a store change told another window does to the sets of created, modified and deleted ids. */
export interface SyncTracking {
  addModified?: string[];
  addCreated?: string[];
  addDeleted?: string[];
  /** Pre-change copies of the records, by id. */
  originals?: Record<string, EntityRecord>;
  removeDeleted?: string[];
  removeFromCache?: string[];
  clearTracking?: string[];
}

export type HttpMethod = 'GET' | 'POST' | 'PUT' | 'PATCH' | 'DELETE';

/** The settings of an entity resource's request, as its builder applies them. */
export interface QuerySettings {
  page?: number;
  pageSize?: number;
  filterTree?: FilterGroup;
  fields: string[];
  relations: string[];
  virtuals: string[];
  orderBy?: { field: string; direction: string };
  groupBy?: string;
  body?: unknown;
  idsToDelete: string[];
  deleteRelations?: string[];
}

// ---- Answers of the store operations.

/** A store's flags and counts, as the core holds them. */
export interface StoreStateSummary {
  isLoading: boolean;
  error: string | null;
  lastKnownTotalItems: number | null;
  /** Records in the cache. */
  cached: number;
  version: number;
}

/** A query of a record's relations begun in another store. */
export type RelationQuery = QueryStart & { store: string };

/** A page fetched without caching its records: what `readFetchRaw` reads out of the answer. */
export interface RawPage {
  data: EntityRecord[];
  totalItems: number;
}
export type RawPageOutcome = { ok: true; value: RawPage } | Extract<SendOutcome, { ok: false }>;

/** The record-label batcher's queries to send, under their tickets. */
export interface EntityRequestFlush {
  chunks: { ticket: number; store: string; ids: string[]; request: RequestDescriptor }[];
  batchDone: boolean;
  /** Start the flush timer with this delay (ms). */
  startTimer?: number;
}

// ---- Plans: saves and relation loads.

/** How a save ended: saved, refused by validation (nothing sent), or failed. */
export type SaveOutcome =
  | { ok: true; status: 'saved' }
  | { ok: false; status: 'invalid'; message: string; toast?: Omit<CoreToast, 'kind'> }
  | {
      ok: false;
      status: 'failed';
      message: string;
      toast?: Omit<CoreToast, 'kind'>;
      errors?: { store: string; id: string; error: string }[];
    };

/** A plan that stopped on a fault of the core itself (an exception), whatever plan it was. */
export interface PlanFault {
  ok: false;
  message: string;
  internal: true;
}

/** How a relation load ended. */
export interface RelationLoadOutcome {
  ok: boolean;
  message?: string;
}

export type SavePlanStep = PlanStep<SaveOutcome | PlanFault>;
export type RelationPlanStep = PlanStep<RelationLoadOutcome>;

/** A pending record of an aggregate. */
export interface TreeChange {
  storeName: string;
  id: string;
  kind: 'created' | 'deleted' | 'modified';
}

// ---- Relation configurations: the parents loaded with a record and the child collections
// hanging on it.

export interface ParentLink {
  path: string;
  fkField: string;
  store: string;
  expand: ParentLink[];
}

export interface Lookup {
  fkField: string;
  store: string;
}

export interface ChildRelation {
  name: string;
  store: string;
  fk: string;
  cascadeSave: boolean;
  nestedSave: boolean;
  nav?: string;
  loadAllPages: boolean;
  pageSize: number;
  cascadeDelete: boolean;
  expand: ParentLink[];
  lookups: Lookup[];
  children: ChildRelation[];
}

export interface RelationConfig {
  /** A relation path as text, or a parent link. */
  expand: (string | ParentLink)[];
  children: ChildRelation[];
}

// ---- Field marks: another user's values kept aside.

export interface FieldConflict {
  field: string;
  /** The other user's value. */
  value: unknown;
  /** The other user's id, null when the hub did not say. */
  by: string | null;
  /** When it arrived, UTC milliseconds. */
  at: number;
}

export interface TreeConflict extends FieldConflict {
  store: string;
  id: string;
}

// ---- Locks.

/** 0 None (hidden), 1 ReadOnly (disabled), 2 Modify (allowed). */
export type AccessLevelCode = 0 | 1 | 2;

/** How a lock question is asked: where the record is shown, and what only the screen knows. */
export interface LockOptions {
  surfaceReadOnly?: boolean;
  surfaceReasonKey?: string | null;
  /** The user's right, as an access level. */
  right?: AccessLevelCode;
  /** True only inside the record's own sheet, which loads its child collections. */
  collectionsLoaded?: boolean;
  /** The enclosing sheet. */
  root?: { endpoint: string; id: string } | null;
  /** By default: the record is in its store's created set. */
  isNew?: boolean;
}

/** The access of one field or action: its level, the reason key that decided it and the lock that did. */
export interface AccessResult {
  level: AccessLevelCode;
  /** A key of the "access" text namespace ("locks.quotation.…", "NOT_LOADED_HERE"). */
  reasonKey?: string;
  /** The reason in the interface's language, when the key has a text. */
  text?: string;
  lockId?: string;
}

/** An action judged over a selection: allowed as soon as one record allows it. */
export interface BulkAccess {
  level: AccessLevelCode;
  refused: { index: number; id: string | null; reasonKey?: string; text?: string }[];
}

export interface LockInputs {
  /** The entity has a lock machine. */
  governed: boolean;
  /** The record fields the locks of that field or action read. */
  dependsOn: readonly string[];
  /** The company parameters they read. */
  params: readonly string[];
  /** The other stores they read (an article's components): their changes can move the lock too. */
  reads: readonly string[];
}

// ---- The rule engine.

/**
 * What a command rule answers: the fields of the record it changed, and what the command
 * reports in members whose names start with "_" (empty when the command is unknown).
 */
export interface CommandAnswer {
  readonly [field: string]: unknown;
  /** The store and id of the record the command created. */
  readonly _createdEntity?: string;
  readonly _createdId?: string;
  readonly _createdIds?: readonly string[];
  readonly _createdCount?: number;
  readonly _deletedCount?: number;
  readonly _updatedCount?: number;
  readonly _attachedCount?: number;
  /** Why the command did nothing, as a key ("missing-dates"). */
  readonly _refused?: string;
  /** Why the command did nothing, as a text for the user. */
  readonly _error?: string;
}

/**
 * A command's parameters: one object, as its rule reads it (the core refuses any other value).
 * Any object type, as the areas declare their commands' parameters as interfaces.
 */
export type CommandParams = object;

/** A registered business rule. */
export interface RuleInfo {
  entity: string;
  triggers: string[];
  commandName?: string;
  priority: number;
  name: string;
}

export interface CoreConsoleMessage {
  level: 'log' | 'warn' | 'error';
  text: string;
  data?: unknown;
}

// ---- The live-data hub.

/** A hub's "model changed" event as it came; the core reads it. */
export type ModelChangedEvent = unknown;

/** Cells to flash: the changed fields of one record. */
export interface CellFlash {
  id: string;
  fields: readonly string[];
}

export interface ModelChangeOutcome {
  flashes: CellFlash[];
}

// ---- Helpers the page does not call (corectl, the benchmarks), typed all the same.

/** A field's value a record must have. */
export interface FieldCondition {
  field: string;
  value: unknown;
}

/** A foreign key's label: the record once cached, asked of the batcher until then. */
export interface ForeignKeyLabel {
  status: 'empty' | 'loading' | 'unavailable' | 'resolved';
  label: string;
  item: EntityRecord | null;
  /** Start the flush timer with this delay (ms). */
  startTimer?: number;
}

/** The stores of a window as a starting detached window takes them over; read by the core only. */
export type WindowSnapshot = unknown;
