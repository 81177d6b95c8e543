// The shapes of the values that the core's services operations take and answer, as their signatures
// name them (core/ops/): pricing summaries, price age, check plans, statuses and catalogues,
// information slots, the reports and document prints, the parameter and tools pages and the
// relation graph. The page's modules import them from here.
import type { EntityRecord } from '../coreTypes';

// ---- Pricing summaries and margins.

/** Purchase (PA), cost (PR) and sale (PV) totals. */
export interface PriceTriple {
  pa: number;
  pr: number;
  pv: number;
}
export interface PricingSummary {
  pieces: PriceTriple;
  labour: PriceTriple;
  travel: PriceTriple;
  total: PriceTriple;
  /** Labour time × quantity, whole minutes per line. */
  totalMinutes: number;
  commission: number;
}
export interface PricingGroup {
  /** The group line's Id, or "outOfGroup" for the top-level lines without children. */
  key: string;
  label: string | null;
  aggregate: PricingSummary;
}
export interface PricingSummaryTree {
  groups: PricingGroup[];
  total: PricingSummary;
}
/** A construction site's quotation totals and their labour time ("HH:MM:00", empty for no line). */
export interface LinesPricingSummary extends PricingSummary {
  labourTime: string;
}
export interface MarginOptions {
  labourIncludedInSalePrice?: boolean;
  marginOnSale?: boolean;
}
export interface DocumentMargin {
  margin: number;
  marginPercent: number;
}

// ---- Price age.

export interface StalePriceInfo {
  /** "YYYY-MM-DD"; null for no usable date. */
  purchasePriceDate: string | null;
  isStale: boolean;
}

// ---- Check plans.

/** "labelOnly": same trimmed label; "labelAndValues": also the same values in Position order. */
export type CheckDedup = 'labelOnly' | 'labelAndValues';
/** A check to copy: its label (anything but a text reads as the empty text) and its value records. */
export interface CheckSource {
  label?: unknown;
  values: readonly EntityRecord[];
}
/** An intervention type and device category; a missing category of a copy's source: all of them. */
export interface CheckTarget {
  typeId?: string | null;
  categoryId?: string | null;
}
export interface TypicalCheckScope {
  familyId?: string | null;
  categoryId?: string | null;
}
/** Where dropped checks go: between two sibling order keys, null for an open end. */
export interface CheckSlot {
  after?: string | null;
  before?: string | null;
}
/** The check and value records to create, with their new ids and order keys. */
export interface CheckPlan {
  checks: EntityRecord[];
  values: EntityRecord[];
}

// ---- Statuses.

export type ContractStatus = 'active' | 'activeCancelled' | 'proposed' | 'cancelled' | 'inactive';
export type ContractStatusTone = 'success' | 'warning' | 'info' | 'error';
interface StockFigures {
  available: number;
  minimum: number;
  /** Available × PurchaseUnitPrice. */
  value: number;
}
/** An article's stock badges: each status with its tone. */
export type ArticleStockSummary = StockFigures &
  (
    | { status: 'notStocked'; tone: 'neutral' }
    | { status: 'outOfStock'; tone: 'error' }
    | { status: 'low'; tone: 'warning' }
    | { status: 'ok'; tone: 'success' }
  );

// ---- Catalogues.

export interface AccountingVisibility {
  /** AccountingEntryFile then the format's extra fields; empty for an unknown or empty tag. */
  visibleFields: string[];
  entryFileKind: 'file' | 'folder';
}
/** An accounting-export format: its name, the tag an agency stores, the agency fields it needs besides AccountingEntryFile. */
export interface AccountingSoftwareDefinition {
  name: string;
  tag: string;
  extraFields: string[];
  entryFileKind: 'file' | 'folder';
}
export interface AccountingSoftwareOption {
  value: string;
  label: string;
}

// ---- Lookups.

/** One definition of the company's additional information, with its owner's value. */
export interface InformationSlot {
  definitionId: string;
  label: string;
  order: number;
  valueId: string | null;
  value: string | null;
  suggestions: string[];
}

/** A residence's contracts that are not cancelled: their count, total and average amount per visit. */
export interface ResidenceContractTotals {
  count: number;
  total: number;
  average: number;
}

// ---- Validators.

/** What an entity's validators read, handed in with the call; a store not given is not loaded. */
export interface ValidatorContext {
  stores?: Record<string, readonly EntityRecord[]>;
  /** Parameter records; without them the session's company parameters apply. */
  parameters?: readonly EntityRecord[];
  /** Typed parameter values by key, over the records'. */
  params?: Record<string, unknown>;
  deleted?: Record<string, readonly string[]>;
  created?: Record<string, readonly string[]>;
}
/** A validator's finding on one field; no code means "CUSTOM", no severity means "error". */
export interface ValidatorIssue {
  field: string;
  code?: 'REQUIRED' | 'UNIQUE' | 'CUSTOM';
  /** A key under "custom." of the validation messages. */
  messageKey?: string;
  severity?: 'error' | 'warning';
  params?: Record<string, unknown>;
}

// ---- The report catalogue.

/** A setting of a report, shown in the live preview's parameters tab. */
export interface TemplateParameter {
  key: string;
  type: 'choice' | 'date' | 'boolean';
  label: string;
  options?: { label: string; value: string }[];
  /** The catalogue always gives one: null, a text or a boolean. */
  defaultValue?: string | boolean | null;
}

/** A report parameter as the catalogue gives it, with the help of the document options. */
export interface ReportParameter extends TemplateParameter {
  help?: string;
  /** The company parameter whose value, when set, a boolean starts from. */
  defaultParameterName?: string;
}

/** A report or document of the core's catalogue. */
export interface TemplateData {
  kind: 'entity' | 'selection';
  id: string;
  label: string;
  entityType: string;
  parameters: ReportParameter[];
  /** The name of its template component. */
  component: string;
}

/** A value a parameter holds once typed by its type: a number, a boolean or a text. */
export type TypedParameterValue = string | number | boolean | null;

// ---- Loading and building a report.

/** What a report's template needs before it is built; the members only for a report that has a builder. */
export interface ReportFrame {
  built: boolean;
  mainStore?: string;
  loadingText?: string;
  loadingWhileEmpty?: boolean;
  /** A report whose data is not served yet shows this text alone and loads nothing. */
  notice?: string;
}

export interface ReportLoad {
  store: string;
  mode: 'byValue' | 'children' | 'table';
  field: string;
  values: string[];
  pageSize: number;
  /** The task of the document's load sequence it belongs to, when the document names its tasks. */
  task?: number;
}

/** The loads of one step of a load plan, run in parallel; the last step says so. */
export interface ReportLoadStep {
  loads: ReportLoad[];
  last: boolean;
}

/** A document's step: a warning instead of loads when the server did not return its record. */
export interface DocumentLoadStep extends ReportLoadStep {
  warning?: string;
}

/** A column of a generic report table. */
export interface ReportColumn {
  key: string;
  label: string;
  align?: 'right' | 'center';
  /** A fixed width in millimetres. */
  widthMm?: number;
}

/** A cell as the core's report builder types it. */
export type ReportCellData =
  | { t: 'text' | 'date'; v: string }
  | { t: 'money' | 'quantity' | 'rate' | 'vat' | 'minutes'; v: number; /** A text printed before the number. */ p?: string }
  | { t: 'entries'; v: { label?: string; value: ReportCellData }[] };

export interface ReportTableRowData {
  id: string;
  kind: 'header' | 'row' | 'totals' | 'grandTotals';
  label?: string;
  /** The header's label as a typed cell, formatted in the interface language, when it holds a number. */
  labelCell?: ReportCellData;
  cells: Record<string, ReportCellData>;
}

export type ReportItemData =
  | { kind: 'header'; id: string; agencyName: string; title: string; subtitle: string; printedDate: string }
  | { kind: 'title'; id: string; text: string; lines?: string[] }
  | { kind: 'table'; id: string; columns: ReportColumn[]; rows: ReportTableRowData[] };

/** A built report: its items in print order. */
export interface ReportDocumentData {
  items: ReportItemData[];
}

/** Records a report is built over instead of the session's stores (tests and samples). */
export interface ReportFixture {
  stores?: Record<string, readonly EntityRecord[]>;
  parameters?: readonly EntityRecord[];
}

// ---- Document prints.

/** What the page needs to show a printed document: its stores, binding name, letterhead and texts. */
export interface DocumentFrame {
  built: true;
  mainStore: string;
  lineStore: string;
  bindingName: string;
  letterheadKind: string;
  loadingText: string;
  notFoundPrefix: string;
  /** A failed load is logged by its task's position among the tasks started. */
  numbersTasks: boolean;
}
/** A document id the core does not print answers `{built: false}`. */
export type DocumentPrintFrame = DocumentFrame | { built: false };

type Parts = ReportCellData[];

export interface DocumentInfoLine {
  kind: string;
  text: string;
  /** Typed values instead of the text, when the line holds an amount. */
  parts?: Parts;
}

/** A frame and what it holds, in this order: info lines, label and value pairs, rich text (or an empty area), devices, history, compact totals. */
export interface DocumentFrameData {
  title: string;
  variant: 'outlined' | 'filled' | 'ghost';
  lines: DocumentInfoLine[];
  pairs?: { label: Parts; value: Parts }[];
  labelWidth?: string;
  html?: string;
  emptyMm?: number;
  devices?: { isCurrent: boolean; marque: string; type: string; energie: string; numeroSerie: string; miseEnService: string }[];
  observations?: string;
  history?: { date: string; technician: string; description: string }[];
  compact?: { ht: number; vat: number; ttc: number; vatRate?: number };
}

export interface DocumentCostRow {
  label: string;
  purchase: number;
  cost: number;
  sale: number;
  margin: number;
  rate: number;
  subtotal: boolean;
}

export interface DocumentTableColumn {
  key: string;
  label: string;
  width: string;
  align: '' | 'right' | 'center';
}

export interface DocumentLineRowData {
  id: string;
  rowClass: string;
  designationHtml: string;
  eco?: number;
  unit?: string;
  cells: Partial<Record<'Reference' | 'Quantity' | 'PriceBrut' | 'PriceNet' | 'Amount' | 'Vat', ReportCellData>>;
  forcePageBreak?: boolean;
  trimAtBreak?: boolean;
  chunkable?: boolean;
}

export type DocumentItemData =
  | { kind: 'header'; id: string; label: string; number: string; date: string; isProForma: boolean; showLogo: boolean }
  | { kind: 'infoLines'; id: string; lines: DocumentInfoLine[] }
  | { kind: 'frames'; id: string; row?: boolean; frames: DocumentFrameData[] }
  | { kind: 'lines'; id: string; visibleColumns: string[]; dense: boolean; rows: DocumentLineRowData[] }
  | { kind: 'totals'; id: string; rows: { label: Parts; value: Parts; emphasized: boolean }[] }
  | { kind: 'compactTotals'; id: string; ht: number; vat: number; ttc: number }
  | { kind: 'keyValue'; id: string; variant: 'outlined' | 'filled' | 'ghost'; title: string; labelWidth: string; pairs: { label: Parts; value: Parts }[] }
  | { kind: 'costTable'; id: string; title: string; rows: DocumentCostRow[]; timeMinutes?: number }
  | { kind: 'table'; id: string; columns: DocumentTableColumn[]; rows: { id: string; cells: Record<string, Parts> }[] }
  | { kind: 'endText'; id: string }
  | { kind: 'signatures'; id: string; left: string; right: string };

export interface DocumentPrintData {
  found: boolean;
  agencyId: string | null;
  items: DocumentItemData[];
}

// ---- The parameter page.

export interface ParameterOption {
  value: string;
  labelKey: string;
}

export interface ParameterGrid {
  columnHeaders: string[];
  cellControl: 'checkbox' | 'number';
  suffix?: string;
  rows: { header: string; cells: string[] }[];
}

export interface ParameterDescriptor {
  name: string;
  section: string;
  subsection: string;
  control: string;
  row?: string;
  fullWidth?: boolean;
  span?: number;
  labelText?: string;
  suffix?: string;
  prefix?: string;
  min?: number;
  max?: number;
  options?: ParameterOption[];
  storeName?: string;
  storeFilter?: { field: string; operator: string; value: unknown }[];
  visibleWhen?: { param: string; equals: unknown };
  grid?: ParameterGrid;
  local?: boolean;
  secret?: boolean;
  scope?: 'user';
  configKey?: string;
  plainTextKey?: string;
  entity?: string;
  tableFilter?: { field: string; equals: unknown };
}

export interface ParameterSection {
  key: string;
  icon: string;
  subsections: string[];
}

export interface ParameterPageCatalog {
  descriptors: ParameterDescriptor[];
  sections: ParameterSection[];
  referenceTables: { name: string; entity: string; tableFilter?: { field: string; equals: unknown } }[];
  registry: ParameterDescriptor[];
  visibilityParamKeys: string[];
  deviceDesignationChoices: string[];
  infoLabelColumns: { linkType: string; slots: number }[];
}

/** The searched labels in the user's language: rows by name, sections by key, subsections by "section/sub". */
export interface ParameterPageLabels {
  rows: Record<string, string>;
  sections: Record<string, string>;
  subsections: Record<string, string>;
}

/** The registry positions of the rows shown, and the count of each section and "section/sub". */
export interface ParameterPageView {
  rows: number[];
  sections: Record<string, number>;
  subsections: Record<string, number>;
}

/** A parameter an edit changes, its value as the store keeps it. */
export interface ParameterChange {
  name: string;
  value: string;
}

// ---- The tools page.

export interface ToolParam {
  key: string;
  control: 'text' | 'number' | 'checkbox' | 'date' | 'entity' | 'entity-multi';
  storeName?: string;
  defaultValue?: boolean | number;
  required?: boolean;
  suffix?: string;
  min?: number;
  max?: number;
}

export interface ToolDescriptor {
  key: string;
  section: string;
  uca: string;
  destructive: boolean;
  route?: string;
  body?: boolean;
  params?: ToolParam[];
  panel?: string;
}

export interface ToolCatalog {
  tools: ToolDescriptor[];
  sections: string[];
}

/** The searched labels in the user's language. */
export interface ToolLabels {
  tools: Record<string, { label: string; description: string }>;
  sections: Record<string, string>;
}

/** A section of the tools tree and its matching tools' keys. */
export interface ToolTreeSection {
  section: string;
  tools: string[];
}

/** The call a tool's form makes: no body for a tool that sends none. */
export interface ToolRequest {
  route: string;
  body?: Record<string, unknown>;
}

// ---- The relation graph.

export interface GraphNode {
  id: string;
  store: string;
  kind: 'root' | 'expand' | 'childExpand' | 'childCascade' | 'childNoCascade' | 'lookup';
  relationName?: string;
  fk?: string;
  fkField?: string;
  cascadeSave?: boolean;
  cascadeDelete?: boolean;
  pageSize?: number;
  depth: number;
  x: number;
  y: number;
  children: GraphNode[];
}

export interface RelationGraph {
  root: GraphNode;
  width: number;
  height: number;
}
