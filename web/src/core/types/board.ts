// The shapes of the values that the core's board operations take and answer, as their signatures
// name them (core/ops/): the board's modules, layout and tiles, the catalogues' columns and
// cells, the entities' labels and the text dates. The page's modules import them from here.
import type { ColumnDefinition, ColumnType } from '../../generated/catalogues';
import type { FilterGroup } from '../coreTypes';

export type { CatalogueName, ColumnDefinition, TableCatalog } from '../../generated/catalogues';
export type { ParameterKey, ParameterSetting } from '../../generated/parameters';

// ---- The board's modules and tables.

export type ModuleCategory = 'clients' | 'interventions' | 'sales' | 'stock' | 'application' | 'informations' | 'dev';

export interface ModuleEntry {
  tabId: string;
  titleKey: string;
  category: ModuleCategory;
  /** Absent for 0. */
  order?: number;
}

export interface CategorySection {
  category: ModuleCategory;
  titleKey: string;
}

export interface ModuleColorClasses {
  chip: string;
  text: string;
}

export type TileSize = 'kpi' | 'viz';

export interface DashboardTileDescriptor {
  id: string;
  size: TileSize;
}

export interface TileSpan {
  cols: number;
  rows: number;
}

// ---- The board's layout, as the user configuration stores it.

/** One of the eight theme colour names, or a custom colour "#rrggbb". */
export type BoardColor = string;

export interface BoardCell {
  col: number;
  row: number;
}

export interface NavigationBoardIcon extends BoardCell {
  bg: BoardColor | null;
}

export interface NavigationBoardBox extends BoardCell {
  label: string;
  labelKey: string | null;
  modules: string[];
  bg: BoardColor | null;
}

export interface NavigationBoardPage {
  icons: Record<string, NavigationBoardIcon>;
  hiddenIcons: string[];
  tiles: Record<string, BoardCell>;
  boxes: Record<string, NavigationBoardBox>;
}

export type BoardIconSize = 'small' | 'normal' | 'large';

export interface NavigationBoardLayout {
  pages: NavigationBoardPage[];
  activePage: number;
  iconSize: BoardIconSize;
  toolboxPosition: { x: number; y: number } | null;
}

/** The sizes of a board cell at one icon size, in pixels. */
export interface BoardCellMetrics {
  cellWidth: number;
  cellWidthMax: number;
  cellHeight: number;
}

/** The grid a layout change is made on: its column count (9 when absent). */
export interface BoardGrid {
  columns: number;
}

export interface BoardGridMetrics {
  columns: number;
  cellWidth: number;
  cellHeight: number;
  gap: number;
}

export interface BoardPlacedCell {
  col: number;
  row: number;
  cols: number;
  rows: number;
}

export interface BoardPagePlacement {
  tiles: Record<string, BoardPlacedCell>;
  boxes: Record<string, BoardPlacedCell>;
  modules: Record<string, BoardPlacedCell>;
  usedRows: number;
}

/** A module placed with a page that the registry does not hold yet (a later version's). */
export interface ExtraBoardModule {
  tabId: string;
  category?: ModuleCategory;
}

/** "module:<id>", "box:<id>" or "tile:<id>". */
export type BoardItemKey = `${'module' | 'box' | 'tile'}:${string}`;

export type BoardDropTarget = { toolbox: true } | { box: string } | { col: number; row: number };
export type BoardDragSource = 'board' | 'toolbox' | { box: string };

// ---- The indicator tiles.

export interface TileReference {
  store: string;
  field: string;
  label: string;
}

export interface DashboardTileQuery {
  tile: string;
  store: string;
  data: 'count' | 'items';
  filter: FilterGroup;
  pageSize: number;
  maxPages: number;
  references: TileReference[];
}

/** How many pages of records a tile reads once the first answer told the number of pages. */
export interface ItemsPagePlan {
  pageSize: number;
  maxPages: number;
  pagesToRead: number;
}

export interface DayBuckets {
  buckets: { key: string; value: number }[];
  total: number;
}

export interface RingGroup {
  key: string | null;
  /** null: no key (shown as not assigned) or a record that is not in the reference page. */
  label: string | null;
  count: number;
  percent: number;
  color: string;
}

export interface RingGroups {
  groups: RingGroup[];
  total: number;
}

export type RingPalette = 'states' | 'technicians';

export interface UnavailableRow {
  id: string | null;
  name: string;
  initials: string;
  color: string;
  /** null when the reason is unknown. */
  reason: string | null;
  badge: 'info' | 'primary' | 'secondary' | 'error' | 'neutral';
}

// ---- The column catalogues.

/** A behaviour a catalogue may name, and the kind of argument it takes. */
export interface BehaviourName {
  name: string;
  argument?: 'field' | 'template' | 'count';
  /** The argument may be left out. */
  optional?: true;
}

/** The behaviour names the catalogues may use, by kind; the relation selects' conditions by name. */
export interface CatalogueBehaviourNames {
  cellTemplates: BehaviourName[];
  cellEditors: BehaviourName[];
  editablePredicates: BehaviourName[];
  suggestionsProviders: BehaviourName[];
  bannerButtons: BehaviourName[];
  /** Filter conditions the core reads back itself. */
  queryConditions: Record<string, unknown[]>;
}

/** A column offered from a related catalogue: read-only, headed by the related entity. */
export interface RelationalColumnOffer {
  key: string;
  excluded: false;
  type: ColumnType;
  width?: number;
  align?: 'left' | 'center' | 'right';
  editable: false;
  alias: string;
}

/** A catalogue's own column, or one offered from a related catalogue. */
export type CatalogueColumnOffer = ColumnDefinition | RelationalColumnOffer;

// ---- The figures of the article, stock and quotation cells.

export type StockLevel = 'low' | 'high' | 'warning' | 'ok';

export interface AvailableStockCell {
  available: number;
  level: StockLevel;
  tooltip: string;
}

/** How a quantity cell is coloured; "none" shows a muted "-". */
export type QuantityTone = 'none' | 'error' | 'warning' | 'info' | 'secondary' | 'muted';

export interface SaleMargin {
  sale: number;
  cost: number;
  margin: number;
  rate: number;
  showBadge: boolean;
  tone: 'success' | 'warning' | 'orange' | 'error';
}

export interface PurchaseDiscount {
  purchase: number;
  publicPrice: number;
  /** null: no discount badge. */
  discount: number | null;
}

export interface MarginAndMark {
  margin: number;
  mark: number;
}

export interface DepositCell {
  /** Neither a requested deposit nor a deposit: "Aucun". */
  none: boolean;
  deposit: number;
  expected: string | null;
  percentage: string | null;
}

export interface DiscountCell {
  /** Neither a rate nor an amount: "Aucune". */
  none: boolean;
  rate: string | null;
  amount: string | null;
}

// ---- Labels.

/** A device as the selects show it: category, brand and type, then location and serial number. */
export interface DeviceLabel {
  head: string;
  details: string;
}

// ---- Entities and the record model.

/** An entity of the catalogue: its key, its endpoint, its schema's name and its labels. */
export interface EntityCatalogueEntry {
  key: string;
  endpoint: string;
  registryName: string | null;
  labels: { fr: string; en: string; es: string } | null;
}

export type SchemaFieldKind = 'text' | 'date' | 'time' | 'email' | 'url' | 'number' | 'boolean' | 'uuid' | 'guid' | 'any' | 'enum';

/** A field of a schema, as core/data/entities.json writes it. */
export interface SchemaField {
  name: string;
  kind: SchemaFieldKind;
  required: boolean;
  notBlank?: true;
  minLength?: number;
  maxLength?: number;
  min?: number;
  max?: number;
  pattern?: string;
  patternFlags?: 'i';
  enum?: string;
  target?: string;
  label: string | null;
}

export interface ModelSchema {
  name: string;
  registryName: string;
  endpoint: string | null;
  display: string | null;
  validators: string | null;
  refinement: 'paymentReceipt' | null;
  fields: SchemaField[];
}

/** A field that fails its schema ("*" for the record as a whole), with the code's details. */
export interface SchemaIssue {
  field: string;
  code: 'REQUIRED' | 'INVALID_TYPE' | 'MIN_LENGTH' | 'MAX_LENGTH' | 'MIN_VALUE' | 'MAX_VALUE' | 'INVALID_FORMAT' | 'INVALID_ENUM' | 'CUSTOM';
  params: Record<string, unknown>;
}

/** A change made to a record in turn: a member set, set to undefined, or removed. */
export type RecordStep = ['set', string, unknown] | ['unset', string] | ['remove', string];
