// The planning's computations, made by the core over the records its stores hold: typed
// wrappers of its planning operations.
import type { FilterGroup } from '../../../core/coreTypes';
import type { PlanningGeneralSettings } from '../planningViewConfig';
import * as coreOps from '../../../core/ops.generated';

export type PlanningViewMode = 'resourceDay' | 'technicianTwoWeek';
export const UNASSIGNED_RESOURCE_ID = '__unassigned__';

export interface PlanningRange {
  firstDay: string;
  lastDay: string;
  start: string;
  end: string;
}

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

export interface ScheduleAnswer {
  refused: boolean;
  refusedByLock?: boolean;
  refusalKey?: string;
  changes?: Record<string, unknown>;
}

export type TravelResult = { kind: 'travel'; distanceKm: number; durationMinutes: number } | { kind: 'noRoute' } | { kind: 'tooFar' };
export type TravelReport = { kind: 'travel'; distanceKm: number; durationMinutes: number } | { kind: 'noGps' } | { kind: 'tooFar'; rangeKm: number };
export interface GeoPoint {
  latitude: number;
  longitude: number;
}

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

export const planningCore = {
  rangeOf: (date: string, mode: PlanningViewMode) => coreOps.planningRangeOf<PlanningRange>(date, mode),
  rangeFilterTree: (date: string, mode: PlanningViewMode, conditions: unknown[]) =>
    coreOps.planningRangeFilterTree<FilterGroup>(date, mode, conditions),
  rangeRequestKey: (date: string, mode: PlanningViewMode, conditions: unknown[]) =>
    coreOps.planningRangeRequestKey<string>(date, mode, conditions),
  decideRangeRequest: (running: string | null, key: string, force: boolean) =>
    coreOps.decideRangeRequest<'send' | 'drop' | 'remember'>(running, key, force),
  liveRefreshTarget: (event: unknown, date: string, mode: PlanningViewMode) =>
    coreOps.liveRefreshTarget<'appointment' | 'technicianUnavailability' | null>(event, date, mode),
  fieldCatalog: () => coreOps.loadPlanningFieldCatalog<PlanningFieldCatalog>(),
  expandPaths: (keys: readonly string[]) => coreOps.collectExpandPaths<{ paths: string[]; missingImplicit: string[] }>(keys),
  fieldValue: (appointmentId: string, key: string) => coreOps.formatPlanningFieldValue<string>(appointmentId, key),
  fieldValues: (appointmentIds: readonly string[], keys: readonly string[]) =>
    coreOps.formatPlanningFieldValues<Record<string, string[]>>(appointmentIds, keys),
  eventTooltip: (appointmentId: string, keys: readonly string[]) => coreOps.buildEventTooltip<string>(appointmentId, keys),
  technicians: () => coreOps.planningTechnicians<{ technicianIds: string[]; rightId: string | null }>(),
  unavailabilityEvents: (technicianIds: readonly string[] | null, date: string | null, mode: PlanningViewMode, unavailableTitle: string) =>
    coreOps.unavailabilityEvents<UnavailabilityEventData[]>(technicianIds, date, mode, unavailableTitle),
  isSlotAvailable: (technicianId: string, start: string, end: string) => coreOps.isSlotAvailable<boolean>(technicianId, start, end),
  supportRequests: (appointmentIds: readonly string[]) => coreOps.supportTechnicianRequests<FilterGroup[]>(appointmentIds),
  supportMap: (appointmentIds: readonly string[]) => coreOps.supportTechnicianMap<Record<string, string[]>>(appointmentIds),
  gpsPoints: (appointmentIds: readonly string[]) => coreOps.appointmentGpsPoints<Record<string, GeoPoint | null>>(appointmentIds),
  eventColor: (typeColor: unknown) => coreOps.appointmentEventColor<{ border: string; background: string }>(typeColor),
  resourcesAndEvents: (query: PlanningEventsQuery) => coreOps.planningResourcesAndEvents<PlanningResourcesAndEvents>(query),
  appointmentEvents: (query: PlanningEventsQuery, appointmentIds: readonly string[]) =>
    coreOps.planningAppointmentEvents<PlanningAppointmentEvents>(query, appointmentIds),
  moveLock: (appointmentId: string) => coreOps.getAppointmentMoveLock<{ reasonKey: string } | null>(appointmentId),
  moveChanges: (appointmentId: string, target: string, resourceId: string) =>
    coreOps.moveAppointmentChanges<ScheduleAnswer | null>(appointmentId, target, resourceId),
  resizeChanges: (appointmentId: string, start: string, end: string) =>
    coreOps.resizeAppointmentChanges<ScheduleAnswer | null>(appointmentId, start, end),
  gestureVerdict: (query: GestureQuery) => coreOps.gestureVerdict<'move' | 'resize' | 'revert' | 'allow' | 'deny'>(query),
  lunchCollapse: (general: PlanningGeneralSettings) =>
    coreOps.lunchCollapsedSlots<{ hiddenSlots: string[]; afternoonStart: string; morningEnd: string }>(general),
  nonWorkingPeriods: (general: PlanningGeneralSettings, firstDay: string, lastDay: string, lunchFolded: boolean) =>
    coreOps.nonWorkingPeriods<{ start: string; end: string }[]>(general, firstDay, lastDay, lunchFolded),
  travelPlan: (origin: GeoPoint, targets: GeoPoint[]) =>
    coreOps.travelMatrixPlan<{ path: string; batches: { indexes: number[]; body: unknown }[]; tooFar: number[] }>(origin, targets),
  readTravelAnswer: (answer: unknown, count: number) => coreOps.readTravelMatrixAnswer<TravelResult[]>(answer, count),
  travelReportsPlan: (selectedId: string, displayedIds: readonly string[], cache: Record<string, TravelResult>) =>
    coreOps.travelReportsPlan<{ reports: Record<string, TravelReport>; toRequest: { id: string; key: string; point: GeoPoint }[]; origin: GeoPoint | null }>(selectedId,
      displayedIds,
      cache,
    ),
  travelDuration: (minutes: number) => coreOps.formatTravelDuration<string>(minutes),
  travelDistance: (km: number, language: string) => coreOps.formatTravelDistance<string>(km, language),
  travelHue: (minutes: number) => coreOps.travelChipHue<number>(minutes),
  clampColumnWidth: (width: number) => coreOps.clampColumnWidth<number>(width),
  insertFieldKeys: (keys: readonly string[], added: readonly string[], index?: number) =>
    coreOps.insertFieldKeys<string[]>(keys, added, index ?? null),
  removeFieldKeys: (keys: readonly string[], removed: readonly string[]) => coreOps.removeFieldKeys<string[]>(keys, removed),
  reorderFieldKeys: (keys: readonly string[], moved: readonly string[], target: number) =>
    coreOps.reorderFieldKeys<string[]>(keys, moved, target),
};
