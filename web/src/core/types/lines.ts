// The shapes of the values that the core's lines operations take and answer, as their signatures
// name them (core/ops/): the document-line tree, cell formulas, table rows and keys, stored
// views and presets. The page's modules import them from here.
import type { CatalogueName, TableCatalog } from '../../generated/catalogues';
import type { EntityRecord } from '../coreTypes';
import type { FilterContentEntry, FilterOperator, FilterSpec, FilterType } from './sales';

// ---- The line tree.

/** A line of a tree: Id, ParentId (null at the top), Position (order key), Level, Type. */
export type TreeLine = EntityRecord;

/** A row of the displayed tree: the line and its displayed depth. */
export interface VisibleRow {
  item: TreeLine;
  level: number;
  isExpanded: boolean;
  hasChildren: boolean;
}

/** The displayed rows around the hovered one, the dragged line left out. */
export interface DropContext {
  prevItem: VisibleRow | null;
  nextItem: VisibleRow | null;
}

/** A level asked for, brought within the allowed ones. */
export interface LevelChoice {
  level: number;
  isClamped: boolean;
}

export interface DropTarget {
  rowId: string | null;
  level: number;
  parentId: string | null;
  insertIndex: number;
}

/** The drop indicator's look for a level (levels past 3 show as 3). */
export type LevelDropType = 'level-0' | 'level-1' | 'level-2' | 'level-3';

/** Where a drop outside the rows lands: before the first line, after the last, in an empty table. */
export type DropEdge = 'start' | 'end' | 'empty';

export interface ResolvedDrop extends DropTarget {
  dropType: LevelDropType | 'forbidden' | null;
  isClamped: boolean;
  isForbidden: boolean;
  dropEdge: 'none' | DropEdge;
}

/** A row of the table ("row", with its id) or a card from the side panel (its kind and record). */
export type DragSource = { kind: 'row'; draggedId: string } | { kind: string; payload: unknown };

/** A policy known to the core: "lineTree" for document lines (nothing under a piece line). */
export interface PolicyRef {
  name?: 'lineTree';
  maxDepth?: number;
  /** The only levels allowed (those the page's own rules kept among the candidates). */
  levels?: readonly number[];
}

/** A level a drop over a row may take, with the parent it would have there. */
export interface DropCandidate {
  level: number;
  parentId: string | null;
}

/** The fields to write on one line. */
export interface LineUpdate {
  id: string;
  updates: Partial<Record<'ParentId' | 'Position' | 'Level', unknown>>;
}

export interface DropOutcome {
  changed: boolean;
  updates: LineUpdate[];
}

/** A new line's fields with its tree fields, and the row it is registered after. */
export interface Insertion {
  fields: Record<string, unknown>;
  anchorId: string | null;
  /** false: the creator places the line with its own defaults (after the last top-level line). */
  placed: boolean;
}

/** How a write to a local store runs: `skipRules` leaves the store's rules out. */
export interface LineStoreOptions {
  skipRules?: boolean;
}

// ---- Cell formulas.

/** What a numeric cell receives: a value, or nothing with the reason the editor shows. */
export type NumericWrite = { write: true; value: unknown } | { write: false; reason: 'notANumber' };

export interface FormulaPreview {
  text: string;
  mode: 'variableSeveral' | 'relativeSeveral' | 'variable' | 'result' | '';
  result: string;
  reason: '' | 'notANumber';
}

/** A formula's text kept to what it may hold, and how it applies. */
export interface FormulaShape {
  cleaned: string;
  hasVariable: boolean;
  /** Begins with an operator: applied to the cell's value. */
  isRelative: boolean;
  /** Evaluates with a base of 1. */
  isFormula: boolean;
}

// ---- Tables.

/** One step of a relation chain: read `fk` on the record reached so far, look it up in `store`. */
export interface RelationStep {
  store: string;
  fk: string;
}

/** Relation path ("siteClient.site") to its chain, in the order the paths were met. */
export type RelationChains = Readonly<Record<string, readonly RelationStep[]>>;

/** An entity's catalogue with its default view and the chains its relational columns follow. */
export interface TableConfiguration<N extends CatalogueName = CatalogueName> extends TableCatalog<N> {
  defaultView: { columns: string[] };
  relationChains: Record<string, RelationStep[]>;
}

/** An entity's filter catalogue with the default filters of its list configuration. */
export interface FilterConfiguration {
  entity: string;
  specs: FilterSpec[];
  /** Key to the conversion that replaces the conversion by type (read by the core's converter). */
  conversions: Record<string, unknown>;
  constants: Record<string, unknown>;
  defaultFilters?: string[];
  defaultFilterValues?: FilterContentEntry[];
}

/** A cell's key split into its row's and its column's. */
export interface CellKey {
  rowKey: string;
  columnKey: string;
}

/** A relational column's key split into its relation path and the field read at its end. */
export interface RelationalKey {
  entityPath: string;
  field: string;
}

/** The chosen record must belong to the row's parent (see relationWriteAccepted). */
export interface RelationDependsOn {
  parentField: string;
  targetField: string;
  requireParent?: boolean;
  includeUnassigned?: boolean;
}

// ---- Table and list rows.

/** Which records of a store a table scoped to part of it shows. */
export interface ListScope {
  scopedIds?: readonly string[];
  /** Fields a record in scope must have ({QuotationId: id}). */
  matchesScope?: Record<string, unknown>;
  includeAllCreated?: boolean;
}

/** The sort of a table: one field and its direction. */
export interface SortState {
  field: string;
  direction: 'ASC' | 'DESC';
}

/**
 * An active filter as the core tests it on a record: its spec (without the page's suggestions
 * fetcher), the operator and the values, calendar days as "YYYY-MM-DD" texts.
 */
export interface RowFilter {
  spec: {
    key: string;
    type: FilterType;
    fieldName: string;
    defaultOperator?: FilterOperator;
    isLocalFilter?: boolean;
  };
  operator?: FilterOperator;
  value?: unknown;
  minValue?: unknown;
  maxValue?: unknown;
}

/** A query over the records already in a store: scope, filters, sort and page. */
export interface CacheQuery extends ListScope {
  filters?: readonly RowFilter[];
  sort?: SortState | null;
  page?: number;
  disablePagination?: boolean;
}

export interface CachePage {
  /** Every filtered and sorted row. */
  ids: string[];
  /** The current page's rows. */
  displayedItemIds: string[];
  currentPage: number;
  totalPages: number;
  totalItems: number;
}

export interface FilteredRecords {
  records: EntityRecord[];
  /** One per filter whose type the core has no test for (it lets every record pass). */
  warnings: string[];
}

/** A visible column as the relations a page loads see it. */
export interface RelationColumn {
  key: string;
  /** Relation paths the column's cell reads besides its own. */
  needsRelations?: readonly string[];
}

// ---- Stored views and presets.

export interface ViewColumn {
  key: string;
  width?: number;
  sortDirection?: 'ASC' | 'DESC';
}

export interface ViewState {
  columns: ViewColumn[];
  isCompact: boolean;
  isColored: boolean;
  sidebarFilters: boolean;
  showLocks: boolean;
}

/**
 * A column's definition as the views read it (its key, width, sort and whether it is left out
 * of the default view); the core answers the definitions it was given with all their members.
 */
export interface ColumnDefinitionLike {
  readonly key: string;
  readonly width?: number | string | null;
  readonly sortDirection?: 'ASC' | 'DESC';
  readonly excluded?: boolean;
}

/** A list's default view: its columns' keys in order, and its flags. */
export interface DefaultView {
  columns?: readonly (string | { key: string })[];
  isCompact?: boolean;
  isColored?: boolean;
  sidebarFilters?: boolean;
  showLocks?: boolean;
}

/** A definition merged with the stored view: shown or not, with the stored width and sort. */
export type MergedViewColumn = ColumnDefinitionLike & {
  visible: boolean;
  width?: number;
  sortDirection?: 'ASC' | 'DESC';
};

/** The listed entity's own columns, and each relation path's columns. */
export interface RelationalColumnSplit {
  mainColumns: ColumnDefinitionLike[];
  relationalGroups: Record<string, ColumnDefinitionLike[]>;
}

export interface ViewPreset {
  id: string;
  name: string;
  isDefault: boolean;
  isHardcoded: boolean;
  isDeleted: boolean;
  filterPreferencesId?: string;
  isCompact?: boolean;
  isColored?: boolean;
  sidebarFilters?: boolean;
  showLocks?: boolean;
  apiView?: EntityRecord;
  apiFilter?: EntityRecord;
}

export type PresetKind = 'view' | 'filter';

export interface PresetUpdate {
  id: string;
  updates: Record<string, unknown>;
}

/** The view a list opens with, and the filter preset that view names. */
export interface ActiveView {
  viewId: string;
  state: ViewState;
  filterPreferencesId: string | null;
}

/** The filter preset a list opens with: its stored text, null when absent, or the default content. */
export interface ActiveFilterPreset {
  filterId: string;
  content: string | null;
}
