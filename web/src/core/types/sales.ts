// The shapes of the values that the core's sales operations take and answer, as their signatures
// name them (core/ops/); the page's modules import them from here.
import type { EntityRecord, FilterGroup } from '../coreTypes';

// ---- Filter trees

/** A value a rule compares with: the core writes it as text ("null" is IS NULL). */
export type FilterValue = string | number | boolean | null;

/** How a rule compares: exactly by default, else "%" (contains) or an ordering; "!" negates. */
export interface RuleOptions {
  isExact?: boolean | null;
  isNegated?: boolean | null;
  comparisonOp?: '<' | '<=' | '>' | '>=' | null;
}

export type { FilterGroupNode, FilterNode, FilterRuleNode } from '../coreTypes';

// ---- Filter specifications, active filters and stored filter content

/** The type of a filter specification: its editor and the shape of its value. */
export type FilterType = 'predefined' | 'text' | 'date' | 'boolean' | 'number' | 'select' | 'multiselect';

/** The operator of an active filter, as stored and sent. */
export type FilterOperator = '=' | '>' | '<' | '>=' | '<=' | '!=' | 'Contains' | 'StartWith' | 'Like' | 'Period' | 'IsNull';

/** A fixed choice of a select, multiselect or predefined filter. */
export interface FilterOption {
  value: string | number | boolean;
  label?: string;
  labelKey?: string;
  /** The French text of `labelKey`, carried by the catalogues. */
  labelFr?: string;
  icon?: string;
}

/** One filter a list offers. */
export interface FilterSpec {
  key: string;
  type: FilterType;
  /** A field of the listed entity or a dotted relation path ending in a field; empty for a local filter. */
  fieldName: string;
  label?: string;
  labelKey?: string;
  labelFr?: string;
  entity?: string;
  storeName?: string;
  options?: FilterOption[];
  operators?: FilterOperator[];
  defaultOperator?: FilterOperator;
  visible?: boolean;
  /** Kept in the page: a function does not cross into the core, which answers the filter field without it. */
  getSuggestions?: (fieldName: string, search: string, page: number) => Promise<string[]>;
  placeholder?: string;
  isLocalFilter?: boolean;
}

/** Where specs are asked for, an entity's name stands for the specs of its filter catalogue. */
export type FilterSpecsSource = string | readonly FilterSpec[];

/** A date value or period bound: a date object from the editors, a "YYYY-MM-DD" text from a preset. */
export type FilterDate = Date | string;

/** One applied filter. */
export interface ActiveFilter {
  /** Unique in the page: a UUID when added by the user, "<key>_<uuid>" when restored. */
  id: string;
  spec: FilterSpec;
  operator?: FilterOperator;
  value?: unknown;
  minValue?: FilterDate | null;
  maxValue?: FilterDate | null;
}

/** One entry of a stored filter content: with a value or a bound it also applies the filter. */
export interface FilterContentEntry {
  key: string;
  operator?: FilterOperator;
  value?: unknown;
  minValue?: unknown;
  maxValue?: unknown;
}

/** One entry of a filter preset while it is edited. */
export interface FilterPresetItem {
  key: string;
  label: string;
  spec: FilterSpec;
  defaultValue?: unknown;
  defaultOperator?: FilterOperator;
  defaultMinValue?: unknown;
  defaultMaxValue?: unknown;
}

/** The constants of the filter code, as the core holds them (member name to value). */
export interface FilterConstants {
  FILTER_TYPES: Readonly<Record<string, FilterType>>;
  FILTER_OPERATORS: Readonly<Record<string, FilterOperator>>;
  /** Operator value to its name in the texts `filter.operators.<name>`. */
  operatorI18nNames: Readonly<Record<string, string>>;
  DATE_FILTER_OPERATORS: FilterOperator[];
  DATE_FILTER_DEFAULT_OPERATOR: FilterOperator;
  DEFAULT_NUMBER_OPERATORS: FilterOperator[];
  LOCAL_MODIFIED_ROWS_FILTER: FilterSpec;
  DEFAULT_PRESET_ID: string;
}

/** A catalogue's own conversions by filter key: read by the core's converter only. */
export type FilterConversions = Readonly<Record<string, unknown>>;

/** What the converter turns active filters through: an entity's catalogue, or specs of a screen's own. */
export type FilterConversionSource = string | { specs: readonly FilterSpec[]; conversions?: FilterConversions };

/** Today's local date "YYYY-MM-DD" as the page reads it; without it the session's clock gives it. */
export interface FilterConversionContext {
  today?: string | null;
}

/** The request of a text filter's suggestions: the distinct values of `groupBy` containing the text. */
export interface FilterSuggestionQuery {
  store: string;
  page: number;
  pageSize: number;
  filter: FilterGroup;
  groupBy: string;
  /** The text logged before an error of the request. */
  log: string;
}

// ---- A quotation's final-invoicing and purchase dialogs

/** A row of the final-invoice dialog: one quotation line, what was invoiced and what is invoiced now. */
export interface FinalInvoiceRow {
  Id: string;
  Selected: boolean;
  Reference: string;
  Label: string;
  Quantity: number;
  Invoiced: number;
  InvoicedPct: number;
  UnitPrice: number;
  Amount: number;
  InvoiceQty: number;
  Pct: number;
  Enabled: boolean;
  IsComment: boolean;
  NetPrice: number;
}

/** What a row of the final-invoice dialog takes from an edit; a disabled row takes none. */
export type FinalInvoiceRowChanges = Partial<Pick<FinalInvoiceRow, 'Selected' | 'InvoiceQty' | 'Pct'>>;

export interface FinalInvoiceRowsAndAmount {
  rows: FinalInvoiceRow[];
  amount: number;
}

/** What the final-invoice dialog's header shows, over the quotation's invoices. */
export interface QuotationInvoicingState {
  alreadyInvoiced: number;
  remainingToInvoice: number;
  situation: boolean;
}

export interface FinalInvoiceChoice {
  date: string;
  invoiceNumber?: string | null;
  situation?: boolean | null;
  updateStock?: boolean | null;
}

/** The body of "create-final-invoice": each ticked line with its quantity, or its percentage for a situation. */
export type FinalInvoiceBody = {
  date: string;
  invoiceNumber?: string;
  lines: ({ lineId: string; quantity: number } | { lineId: string; percentage: number })[];
  situationInvoicing: boolean;
  updateStock: boolean;
};

/** A row of the purchase dialog: a line to order, the stock at hand, what is bought and reserved. */
export interface PurchaseRow {
  Id: string;
  Selected: boolean;
  Reference: string;
  Label: string;
  Quantity: number;
  Stock: number;
  Vehicle: number;
  PurchasePrice: number;
  Amount: number;
  OrderQty: number;
  Reservation: number;
}

/** What a row of the purchase dialog takes from an edit: the purchase and the reservation follow each other. */
export type PurchaseRowChanges = Partial<Pick<PurchaseRow, 'Selected' | 'OrderQty' | 'Reservation'>>;

export interface PurchaseChoice {
  date: string;
  supplierId?: string | null;
  bestPrice?: boolean | null;
  senderTechnicianId?: string | null;
  appointmentId?: string | null;
  generatePurchaseOrder?: boolean | null;
}

/** The body of "generate-purchases"; an empty id goes as null. */
export type PurchasesBody = {
  date: string;
  lines: { lineId: string; orderQuantity: number }[];
  supplierId: string | null;
  isBestPrice: boolean;
  senderTechnicianId: string | null;
  appointmentId: string | null;
  generatePurchaseOrder: boolean;
};

// ---- Quotations and documents

/** The advance invoice a quotation's lines may deduct, for its amount excluding tax. */
export interface QuotationDepositOffer {
  amount: number;
  invoiceNumber: string | null;
}

/** The kinds of document whose new lines the core gives defaults to. */
export type SalesDocumentKind = 'quotation' | 'invoice' | 'deliveryNote';

// ---- Checks

/** A value offered for a check, and whether choosing it raises an alert. */
export interface CheckValue {
  label: string;
  isAlert: boolean;
}

export interface CheckItem {
  definitionId: string | null;
  checkId: string | null;
  deviceId: string | null;
  label: string;
  values: CheckValue[];
  currentValue: string | null;
  isAlert: boolean;
  isObsolete: boolean;
}

/** The checks of one device (null: the intervention's own), in order. */
export interface CheckGroup {
  deviceId: string | null;
  items: CheckItem[];
}

/** An appointment's check grid: its groups and the categories of their devices. */
export interface CheckGrid {
  groups: CheckGroup[];
  deviceCategoryIds: string[];
  hasInterventionGroup: boolean;
}

/** A group of the stored grid: its items come without values, given once per definition. */
export interface StoredCheckGroup {
  deviceId: string | null;
  items: Omit<CheckItem, 'values'>[];
}

export type CheckValuesByDefinition = Record<string, CheckValue[]>;

/** The grid over the session's stores: each definition's values once, beside the groups. */
export interface StoredCheckGrid {
  groups: StoredCheckGroup[];
  deviceCategoryIds: string[];
  hasInterventionGroup: boolean;
  valuesByDefinition: CheckValuesByDefinition;
}

/**
 * The stored check grid of an appointment: whole (`full`), or, after a change of its checks
 * alone, every group's device in order and only the groups that changed.
 */
export type CheckGridChanges = { version: number; deviceCategoryIds: string[]; hasInterventionGroup: boolean; groups: StoredCheckGroup[] } & (
  | { full: true; valuesByDefinition: CheckValuesByDefinition }
  | { full: false; deviceIds: (string | null)[] }
);

// ---- Stock and purchasing

/** Where the stock shown before a new movement comes from; inactive, every member is empty. */
export interface MovementStockPreviewPlan {
  active: boolean;
  source: 'vehicle' | 'depot' | 'article' | '';
  field: 'Available' | 'Reserved' | '';
  caption: 'vehicleStock' | 'reservedStock' | 'availableStock' | '';
}

export interface MovementStockPreviewInput {
  isNew: boolean;
  articleId: string | null;
  /** The direction of the movement's type. */
  direction: string;
  quantity: number | null;
  reserved?: boolean;
  depotId: string | null;
  vehicleId: string | null;
}

/** A reception row after an edit of its received quantity. */
export interface ReceptionRowState {
  received: number;
  rest: number;
  canClear: boolean;
}

/** The delivery address an order's site reads as. */
export type DeliveryAddressMode = 'none' | 'client' | 'supplier' | `agency:${string}`;

// ---- Price chain

/** A price chain's fields by role; a rule's name ("…:composite" for composite quotation lines) stands for its map. */
export interface PriceChainFieldMap {
  publicPrice?: string;
  supplierDiscount?: string;
  purchasePrice?: string;
  overheadCost?: string;
  costPrice?: string;
  marginRate?: string;
  markUpRate?: string;
  salePrice?: string;
  discount?: string;
  netPrice?: string;
  quantity?: string;
  amount?: string;
  labourFields?: string[];
}

export interface PriceChainOptions {
  /** The labour sale amount included in the sale price. */
  labourCost?: number;
  currencyCode?: string;
  /** The record before the edit: its cost and sale prices imply the margin of a record without a margin field. */
  previous?: EntityRecord;
}

// ---- Filter catalogues and default list configurations

/** An entity's filter catalogue: its specs in offering order, its own conversions and constants. */
export interface FilterCatalogue {
  entity: string;
  specs: FilterSpec[];
  conversions: FilterConversions;
  constants: Readonly<Record<string, unknown>>;
}

/** An entity's default list configuration: without defaultFilters every spec not hidden is offered. */
export interface EntityDefaultConfig {
  entity: string;
  defaultView: { columns: string[] };
  defaultFilters?: string[];
  defaultFilterValues?: FilterContentEntry[];
}

/** The filter catalogues counted, by data file (group) and one by one. */
export interface FilterCatalogueIndex {
  catalogues: number;
  specs: number;
  configurations: number;
  groups: Record<string, { catalogues: number; specs: number }>;
  entries: { entity: string; group: string; specs: number; conversions: string[] }[];
}

/** An encoded rule value read back: how it matches, and its operand or listed values. */
export interface DecodedFilterValue {
  negated: boolean;
  kind: 'equal' | 'like' | 'less' | 'lessOrEqual' | 'greater' | 'greaterOrEqual' | 'isNull' | 'in';
  /** Every kind but isNull and in. */
  value?: string;
  /** The in kind's values. */
  values?: string[];
}

/** One entry of a transaction's rule log, as the page's log writes it. */
export interface RuleLogEntry {
  type: 'rule_start' | 'rule_skipped' | 'rule_end' | 'cascade_detected' | 'cascade_skipped_same_rule' | 'cascade_skipped_no_change' | 'update';
  entity?: string;
  itemId?: string;
  field?: string;
  triggeredBy?: string;
  computed?: unknown;
}

/** A composite filter's suggestion queries, run together. */
export interface CompositeSuggestionsRequests {
  requests: { store: string; page: number; pageSize: number; filter: FilterGroup; groupBy?: string }[];
  log: string;
}
