// The shapes of the values that the core's planning operations take and answer, as their signatures
// name them (core/ops/); the page's modules import them from here.

// ---- The planning view: its general settings, its fields and the configurator's options.

export type PlanningLayoutMode = 'vertical' | 'horizontal';

export interface PlanningHours {
  start: string;
  end: string;
}

export interface PlanningGeneralSettings {
  layoutMode: PlanningLayoutMode;
  columnWidth: number;
  /** "HH:MM:SS". */
  slotDuration: string;
  businessHours: { morning: PlanningHours; afternoon: PlanningHours };
}

export interface PlanningViewContent {
  general: PlanningGeneralSettings;
  /** Field keys of calendar events, the first being the event's title. */
  eventFields: string[];
  /** Field keys of the information panel, in display order. */
  infoFields: string[];
}

/** A configurator option: its value and its text key in the "planning" texts. */
export interface PlanningOption<V extends string = string> {
  value: V;
  labelKey: string;
}

/** The built-in view and the configurator's choices, as the core defines them. */
export interface PlanningViewDefaults {
  entityName: string;
  listType: string;
  appointmentAddressPath: string;
  generalSettings: PlanningGeneralSettings;
  eventFields: string[];
  infoFields: string[];
  layoutModeOptions: PlanningOption<PlanningLayoutMode>[];
  slotDurationOptions: PlanningOption[];
  /** Older field names and their current keys; null for a name that is dropped. */
  legacyFieldKeys: Record<string, string | null>;
}

/** The view a planning page opens with: the built-in one's id or a stored view's, and its content. */
export interface PlanningViewInForce {
  viewId: string;
  content: PlanningViewContent;
}

// ---- The range shown and its loads.

export type PlanningViewMode = 'resourceDay' | 'technicianTwoWeek';

export interface PlanningRange {
  firstDay: string;
  lastDay: string;
  start: string;
  end: string;
}

/** What to do with a range request while another may be running. */
export type RangeRequestDecision = 'send' | 'drop' | 'remember';

/** The store a live change makes the planning load a record of. */
export type LiveRefreshTarget = 'appointment' | 'technicianUnavailability';

// ---- The field catalogue.

export interface PlanningField {
  key: string;
  label: string;
  type: 'text' | 'number' | 'date' | 'datetime' | 'time' | 'boolean' | 'relation';
  format?: 'currency' | 'datetime';
  editable: boolean;
  editComponent?: 'combobox' | 'textarea' | 'checkbox' | 'datepicker' | 'timepicker' | 'input';
  relationEntity?: string;
  relationStore?: string;
  relationField?: string;
  group?: string;
}

export interface PlanningFieldCatalog {
  fields: PlanningField[];
  chains: Record<string, { fk: string; store: string }[]>;
}

/** The relation paths to load with the appointments, and the implicit ones the catalogue lacks. */
export interface PlanningExpandPaths {
  paths: string[];
  missingImplicit: string[];
}

// ---- Technicians, resources and events.

export interface PlanningTechnicians {
  /** In the planning's order. */
  technicianIds: string[];
  /** The right "Apparaître dans le planning", when defined. */
  rightId: string | null;
}

export interface PlanningResource {
  id: string;
  /** Null for the unassigned column, whose title is the page's text. */
  title: string | null;
}

export interface PlanningEventData {
  id: string;
  appointmentId: string;
  resourceId: string;
  title: string;
  start: string;
  end: string;
  day: string;
  borderColor: string;
  backgroundColor: string;
  editable: boolean;
  lockedReasonKey?: string;
  multiDay: boolean;
  isSupport: boolean;
  isInFilteredArea: boolean;
  isInvalid: boolean;
}

export interface PlanningEventsQuery {
  viewMode: PlanningViewMode;
  currentDate: string;
  technicianIds: string[];
  technicianGroupIds: string[];
  areaIds: string[];
  agencyIds: string[];
  slotDuration: string;
}

export interface PlanningResourcesAndEvents {
  resources: PlanningResource[];
  events: PlanningEventData[];
  appointmentIds: string[];
  appointmentEventCount: number;
}

/** The events of some appointments as the full build gives them, and the order of every appointment shown. */
export interface PlanningAppointmentEvents {
  appointmentIds: string[];
  events: Record<string, PlanningEventData[]>;
}

export interface UnavailabilityEventData {
  id: string;
  unavailabilityId: string;
  resourceId: string;
  start: string;
  end: string;
  title: string;
  reason: string;
  comment: string;
}

/** An intervention type's colours on the calendar. */
export interface PlanningEventColors {
  border: string;
  background: string;
}

/** Why an appointment may not be moved: a text key, empty when the lock gives none. */
export interface AppointmentMoveLock {
  reasonKey: string;
}

/** The fields a move or a resize writes on the appointment (a record's fields, so a type, not an interface). */
export type ScheduleChanges = {
  StartDatetime: string;
  EndDatetime?: string;
  /** A move's: null for the unassigned column. */
  TechnicianId?: string | null;
  /** A resize's: the time between its start and its end. */
  Duration?: string;
};

/** A move or a resize: refused (by a lock or because it does not fit in the day), or its changes. */
export type ScheduleAnswer =
  | { refused: true; refusedByLock: boolean; refusalKey: string }
  | { refused: false; changes: ScheduleChanges };

export interface GestureQuery {
  gesture: 'drop' | 'drag' | 'resize' | 'allow';
  isUnavailability?: boolean;
  locked?: boolean;
  start: string;
  end?: string;
  resourceId?: string;
  segmentDate?: string;
  multiDay?: boolean;
}

/** "move", "resize" or "revert" after a drop, a drag or a resize; "allow" or "deny" while dragging. */
export type GestureVerdict = 'move' | 'resize' | 'revert' | 'allow' | 'deny';

/** The slot rows the lunch break hides, the row under the gap and the label of the morning's end. */
export interface LunchCollapse {
  /** "HH:MM:SS" of each hidden row. */
  hiddenSlots: string[];
  afternoonStart: string;
  /** "HH:MM". */
  morningEnd: string;
}

/** A shaded period outside working hours, local date-times. */
export interface NonWorkingPeriod {
  start: string;
  end: string;
}

// ---- Road distances.

export interface GeoPoint {
  latitude: number;
  longitude: number;
}

/** The routing service's matrix request: one source, the targets and the costing. */
export interface TravelMatrixBody {
  sources: { lat: number; lon: number }[];
  targets: { lat: number; lon: number }[];
  costing: 'auto';
}

/** The requests of a matrix: the route, the batches of targets, and the targets too far to ask. */
export interface TravelMatrixPlan {
  path: string;
  batches: { indexes: number[]; body: TravelMatrixBody }[];
  tooFar: number[];
}

/** The action client's answer to a matrix request. */
export interface TravelMatrixAnswer {
  ok: boolean;
  status: number;
  data: unknown;
}

export type TravelResult = { kind: 'travel'; distanceKm: number; durationMinutes: number } | { kind: 'noRoute' } | { kind: 'tooFar' };
/** A target's result as the routing service's answer gives it: a route, or none. */
export type TravelMatrixResult = Extract<TravelResult, { kind: 'travel' | 'noRoute' }>;
export type TravelReport = { kind: 'travel'; distanceKm: number; durationMinutes: number } | { kind: 'noGps' } | { kind: 'tooFar'; rangeKm: number };

/** What the cards show before any request, the pairs still to ask, and the selected appointment's point. */
export interface TravelReportsPlan {
  reports: Record<string, TravelReport>;
  toRequest: { id: string; key: string; point: GeoPoint }[];
  origin: GeoPoint | null;
}

// ---- The technicians' unavailabilities.

/** The parameters of "Créer des indisponibilités". */
export interface BulkUnavailabilityParams {
  technicianIds: string[];
  startDate: string | null;
  endDate: string | null;
  /** 0 Sunday .. 6 Saturday; null for every day. */
  dayOfWeek: number | null;
  timeSlotId: string | null;
  unavailabilityReasonId: string | null;
  hour: string | null;
  endHour: string | null;
  comment: string | null;
}

// ---- The appointment's rules.

interface PayerFlags {
  P: boolean;
  M: boolean;
  D: boolean;
}
/** Who pays an appointment: the intervention type's invoicing flags, then one row per payer of the site. */
export interface PayerMatrix {
  invoice: PayerFlags;
  rows: (PayerFlags & { siteClientId: string; clientId: string | null })[];
}

/** A payer a line can have: the client's id and its name. */
export interface PayerOption {
  value: string;
  label: string;
}

/** The dates a duplication creates, whether the range ends before it starts, and whether they are many. */
export interface AppointmentDuplicateDates {
  dates: string[];
  endBeforeStart: boolean;
  warning: boolean;
}

/** The grouped actions on appointments. */
export type AppointmentGroupAction = 'validate' | 'unvalidate' | 'assignToApp' | 'invoiceAndArchive';

/** Whether no appointment may be made for a client at a site, and why. */
export interface AppointmentClientBlock {
  blocked: boolean;
  reason: 'blocked-input' | 'untreated-anomaly' | null;
}

/** A device the installed base may get from a line of the appointment's quotation. */
export interface ParcDeviceCandidate {
  lineId: string;
  deviceTypeId: string;
  quantity: number;
}
