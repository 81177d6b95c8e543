// The shapes of the values the core's store operations answer and take, as the binding
// writes them. Records are the server's flat PascalCase records.

export type EntityRecord = Readonly<Record<string, unknown>>;

/** A filter tree: {Operator, Conditions: [{Rule: {...}} | {Group: ...}]}. */
export interface FilterGroup {
  Operator: 'AND' | 'OR';
  Conditions: FilterNode[];
}

/** One field and its encoded value ("!", then "<", "<=", ">", ">=" or "%", then the value). */
export interface FilterRuleNode {
  Rule: Readonly<Record<string, string>>;
}

/** A nested group, as `and` and `or` write it. */
export interface FilterGroupNode {
  Group: FilterGroup;
}

/** A condition of a filter tree. */
export type FilterNode = FilterRuleNode | FilterGroupNode;

export interface OrderBy {
  field: string;
  direction?: 'ASC' | 'DESC';
}

/** A request the page performs: the core never sends anything itself. */
export interface RequestDescriptor {
  method: string;
  url: string;
  resource: string;
  headers: Record<string, string>;
  bearer: boolean;
  body?: unknown;
}

/** A step of a plan (a save, a relation load): the requests it hands out, or its outcome once done. */
export interface PlanStep<Outcome = unknown> {
  plan: number;
  done: boolean;
  requests: (RequestDescriptor & { ticket: number })[];
  outcome?: Outcome;
}

/** What the page hands back to the core for a request. */
export type HttpAnswer = { status: number; body?: unknown } | { error: string | null };

/** A server's answer as it came: the body's bytes unread, for the core to read itself. */
export type ReceivedAnswer = { status: number; bytes: Uint8Array } | { error: string | null };

export interface PageAnswer {
  itemIds: string[];
  currentPage: number;
  totalPages: number;
  totalItems: number;
}

export interface CoreToast {
  kind: 'error' | 'warning' | 'info' | 'success';
  title: string;
  message: string;
  /** A refused save: the record whose invalid fields the sheet focuses, the first shown. */
  focus?: FieldFocus;
}

/** Fields of one record, by its store and id. */
export interface FieldFocus {
  store: string;
  id: string;
  fields: string[];
}

/** A query begun: answered at once, or waiting for the answer of `request` under `ticket`. */
export interface QueryStart {
  answer?: PageAnswer;
  toast?: CoreToast;
  ticket?: number;
  request?: RequestDescriptor;
}

export interface QueryEnd {
  answer: PageAnswer;
  toast?: CoreToast;
}

/** `send`'s result read by the core: the value, or the error with its server type. */
export type SendOutcome = { ok: true; value: unknown } | { ok: false; message: string; exceptionType?: string };

/** One validation message of a field; a warning leaves the field valid. */
export interface FieldValidationError {
  field: string;
  code: string;
  message: string;
  severity: string;
  params?: unknown;
}

/** A field's validation result. */
export interface FieldValidation {
  isValid: boolean;
  errors: FieldValidationError[];
}
export type ValidationEntry = Readonly<Record<string, FieldValidation>>;

export interface SetMoves {
  removed?: string[];
  added?: string[];
}

/** What changed in one store since the page last read it. */
export interface StoreDelta {
  entity: string;
  version: number;
  cleared?: boolean;
  removed?: string[];
  upserted?: [string, Record<string, unknown>][];
  createdItemIds?: SetMoves;
  modifiedItemIds?: SetMoves;
  deletedItemIds?: SetMoves;
  insertionPositions?: [string, string][];
  /** An entry already given for an earlier id of the delta comes as that pair's position. */
  validation?: [string, ValidationEntry | number | null][];
  state?: { isLoading: boolean; error: string | null; lastKnownTotalItems: number | null };
}

/** A "store-sync" message for the other windows. */
export interface StoreSyncMessage {
  entity: string;
  action: 'create' | 'update' | 'delete';
  items: Record<string, EntityRecord>;
  deletedIds: string[];
  source: string;
  tracking: Record<string, unknown>;
}

/** A store or rule event, as the action log reads it ({kind, entity, ...}). */
export interface StoreEvent {
  kind: string;
  [field: string]: unknown;
}

export interface CoreChanges {
  stores: StoreDelta[];
  messages: StoreSyncMessage[];
  events: StoreEvent[];
}
