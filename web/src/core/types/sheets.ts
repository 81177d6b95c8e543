// The shapes of the values that the core's sheets operations take and answer, as their signatures
// name them (core/ops/): the client sheet and its park, the collective contract sheet, the
// installed base, the set-up sheets, the site client panel and the article sheet. The page's
// modules import them from here.
import type { EntityRecord } from '../coreTypes';

/** One choice of a list the core makes: the value written, the text shown. */
export interface ChoiceOption {
  value: string;
  label: string;
}

/** What typing into a slot does to its record. */
export type SlotWrite = 'none' | 'revert' | 'delete' | 'update' | 'create';

// ---- The client sheet and its park.

/** The sites and devices of a client's park, each device with its site and entry date. */
export interface ParkScope {
  activeSites: string[];
  scopedSites: string[];
  deviceIds: string[];
  deviceSite: Record<string, string>;
  /** "" for a placement without an entry date. */
  entryDate: Record<string, string>;
}

/** Whose contracts a contracts table shows: the client's (with those it pays for) or the site's. */
export type ContractScope = 'client' | 'site';

/** The document a payment allocation points to. */
export interface AllocationTarget {
  endpoint: 'invoice' | 'quotation' | 'appointment';
  id: string;
}

export type ClientBadgeVariant = 'error' | 'warning' | 'success' | 'info' | 'accent';

/** One badge of the client's banner; `amount` is written with two decimals and a point. */
export type ClientBadge =
  | { kind: 'blocked'; variant: ClientBadgeVariant; field: string }
  | { kind: 'payer'; variant: ClientBadgeVariant; count: number }
  | { kind: 'amount'; variant: ClientBadgeVariant; field: string; amount: string }
  | { kind: 'informing'; variant: ClientBadgeVariant; state: string };

/** The client sheet's banner; an empty title or subtitle leaves the sheet's own "new" text. */
export interface ClientBanner {
  title: string;
  subtitle: string;
  badges: ClientBadge[];
}

/** The geolocation answer read for one client: the message's key and the toast's kind. */
export interface GeolocationOutcome {
  status: string | null;
  message: 'geocoded' | 'skipped' | 'noAddress' | 'notFound';
  kind: 'success' | 'info' | 'error';
}

/** One year of the client's turnover, the amount with two decimals and a point. */
export interface AnnualTurnoverLine {
  year: string;
  amount: string;
}

export type ClientPersonality = 'physical' | 'legal';

/** What choosing the other personality does to the client's records. */
export type PersonalityChangePlan =
  | { changed: false }
  | {
      changed: true;
      /** The current person records, to drop or mark for deletion. */
      release: { endpoint: 'physicalEntity' | 'legalEntity'; id: string }[];
      clear: ('PhysicalEntityId' | 'LegalEntityId')[];
      field: 'PhysicalEntityId' | 'LegalEntityId';
      endpoint: 'physicalEntity' | 'legalEntity';
      /** The remembered person of that kind; null: an empty one is created. */
      restore: string | null;
    };

/** The tables whose grouped columns mark their modified cells. */
export type GroupedTable = 'sites' | 'addresses' | 'contracts' | 'park' | 'siteClients';

/** The records a grouped cell draws. */
export type GroupedRecord = 'row' | 'link' | 'site' | 'address';

export interface RecordVersions {
  stored: EntityRecord;
  current: EntityRecord;
}

/** The stored and current versions of the modified records a grouped cell draws. */
export type GroupedCellVersions = Partial<Record<GroupedRecord, RecordVersions>>;

// ---- The installed base.

/** One of a device category's information slots, beside the company-wide label. */
export interface CategorySlot {
  order: number;
  companyLabel: string | null;
  /** The category's own record of the slot, null when it has none. */
  recordId: string | null;
  label: string | null;
}

/** What typing into a category's slot does, with the trimmed text. */
export interface CategorySlotChange {
  change: SlotWrite;
  label: string;
}

/** One option per record of a field's values: the value is its own label. */
export type FieldValueOption = ChoiceOption;

/** A residence's running contracts and their totals. */
export interface ResidenceContractScope {
  contractIds: string[];
  count: number;
  total: number;
  average: number;
}

/** The scroll bar under a tab strip wider than its box. */
export interface TabStripThumb {
  visible: boolean;
  width: number;
  left: number;
  /** The strip's pixels scrolled by one pixel of the thumb. */
  scrollPerPixel: number;
  maxOffset: number;
}

// ---- The set-up sheets.

/** One row of the checks tree, as the core builds it. */
export interface CheckTreeNode {
  Id: string;
  ParentId: string | null;
  Position: string;
  Type: 'family' | 'category' | 'check';
  Label: string;
  /** The family, or the intervention type. */
  ScopeId: string;
  DeviceCategoryId: string | null;
  [field: string]: unknown;
}

/** The families the user added and, per scope, the category keys added ("all" for none). */
export interface CheckTreeDisplayState {
  scopes: string[];
  categories: Record<string, string[]>;
}

/** The labels of the null category and of a category missing from its store. */
export interface CheckTreeTexts {
  allCategories: string;
  unavailable: string;
}

export interface CheckTreeFilterValue {
  familyIds: string[];
  categoryIds: string[];
  label: string;
}

/** The company's planning parameters the hourly capacity rows are cut from ("HH:MM"). */
export type ScheduleParameters = Partial<
  Record<'scheduleGraduation' | 'scheduleStartMorning' | 'scheduleEndMorning' | 'scheduleStartAfternoon' | 'scheduleEndAfternoon', string>
>;

// ---- The site client panel.

export interface PendingClientSiteChoice {
  clientId: string | null;
  siteId: string | null;
  autoResolve: boolean;
}

/** The side of the panel the user chose first. */
export type SiteClientPanelMode = 'client' | 'site';

export interface SiteClientPanelState {
  pending: PendingClientSiteChoice | null;
  mode: SiteClientPanelMode;
}

export type SiteClientPanelEvent =
  | { kind: 'clientChosen'; id: string; refused?: boolean }
  | { kind: 'clientCleared' }
  | { kind: 'siteChosen'; id: string }
  | { kind: 'siteCleared' }
  | { kind: 'reverted' };

export interface SiteClientPanelStep {
  state: SiteClientPanelState;
  clearHost: boolean;
  warnRefusal: boolean;
}

export interface SiteClientResolution {
  siteClientId: string | null;
  clientId: string | null;
  missingPair: boolean;
}

export type LineEditorSection = 'comment' | 'subTotal' | 'article' | 'pricing' | 'salesperson' | 'invoicing' | 'device' | 'flagsToOrder';

// ---- The article sheet.

/** What an edit of an article's account input does to its account records. */
export type ArticleAccountChange =
  | { kind: 'none' }
  | { kind: 'dropCreated' | 'markForDeletion'; id: string }
  | { kind: 'setAccount'; id: string; values: { Account: string } }
  | { kind: 'create'; values: { ArticleId: unknown; VatId: unknown; AccountType: string; Account: string } };
