// The planning's computations, made by the core over the records its stores hold: typed
// wrappers of its planning operations.
import { callCore } from '../../../core/callCore';
import type { FilterGroup } from '../../../core/coreTypes';
import type { PlanningGeneralSettings } from '../planningViewConfig';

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
  rangeOf: (date: string, mode: PlanningViewMode) => callCore<PlanningRange>('planningRangeOf', date, mode),
  rangeFilterTree: (date: string, mode: PlanningViewMode, conditions: unknown[]) =>
    callCore<FilterGroup>('planningRangeFilterTree', date, mode, conditions),
  rangeRequestKey: (date: string, mode: PlanningViewMode, conditions: unknown[]) =>
    callCore<string>('planningRangeRequestKey', date, mode, conditions),
  decideRangeRequest: (running: string | null, key: string, force: boolean) =>
    callCore<'send' | 'drop' | 'remember'>('decideRangeRequest', running, key, force),
  liveRefreshTarget: (event: unknown, date: string, mode: PlanningViewMode) =>
    callCore<'appointment' | 'technicianUnavailability' | null>('liveRefreshTarget', event, date, mode),
  fieldCatalog: () => callCore<PlanningFieldCatalog>('loadPlanningFieldCatalog'),
  expandPaths: (keys: readonly string[]) => callCore<{ paths: string[]; missingImplicit: string[] }>('collectExpandPaths', keys),
  fieldValue: (appointmentId: string, key: string) => callCore<string>('formatPlanningFieldValue', appointmentId, key),
  fieldValues: (appointmentIds: readonly string[], keys: readonly string[]) =>
    callCore<Record<string, string[]>>('formatPlanningFieldValues', appointmentIds, keys),
  eventTooltip: (appointmentId: string, keys: readonly string[]) => callCore<string>('buildEventTooltip', appointmentId, keys),
  technicians: () => callCore<{ technicianIds: string[]; rightId: string | null }>('planningTechnicians'),
  unavailabilityEvents: (technicianIds: readonly string[] | null, date: string | null, mode: PlanningViewMode, unavailableTitle: string) =>
    callCore<UnavailabilityEventData[]>('unavailabilityEvents', technicianIds, date, mode, unavailableTitle),
  isSlotAvailable: (technicianId: string, start: string, end: string) => callCore<boolean>('isSlotAvailable', technicianId, start, end),
  supportRequests: (appointmentIds: readonly string[]) => callCore<FilterGroup[]>('supportTechnicianRequests', appointmentIds),
  supportMap: (appointmentIds: readonly string[]) => callCore<Record<string, string[]>>('supportTechnicianMap', appointmentIds),
  gpsPoints: (appointmentIds: readonly string[]) => callCore<Record<string, GeoPoint | null>>('appointmentGpsPoints', appointmentIds),
  eventColor: (typeColor: unknown) => callCore<{ border: string; background: string }>('appointmentEventColor', typeColor),
  resourcesAndEvents: (query: PlanningEventsQuery) => callCore<PlanningResourcesAndEvents>('planningResourcesAndEvents', query),
  appointmentEvents: (query: PlanningEventsQuery, appointmentIds: readonly string[]) =>
    callCore<PlanningAppointmentEvents>('planningAppointmentEvents', query, appointmentIds),
  moveLock: (appointmentId: string) => callCore<{ reasonKey: string } | null>('getAppointmentMoveLock', appointmentId),
  moveChanges: (appointmentId: string, target: string, resourceId: string) =>
    callCore<ScheduleAnswer | null>('moveAppointmentChanges', appointmentId, target, resourceId),
  resizeChanges: (appointmentId: string, start: string, end: string) =>
    callCore<ScheduleAnswer | null>('resizeAppointmentChanges', appointmentId, start, end),
  gestureVerdict: (query: GestureQuery) => callCore<'move' | 'resize' | 'revert' | 'allow' | 'deny'>('gestureVerdict', query),
  lunchCollapse: (general: PlanningGeneralSettings) =>
    callCore<{ hiddenSlots: string[]; afternoonStart: string; morningEnd: string }>('lunchCollapsedSlots', general),
  nonWorkingPeriods: (general: PlanningGeneralSettings, firstDay: string, lastDay: string, lunchFolded: boolean) =>
    callCore<{ start: string; end: string }[]>('nonWorkingPeriods', general, firstDay, lastDay, lunchFolded),
  travelPlan: (origin: GeoPoint, targets: GeoPoint[]) =>
    callCore<{ path: string; batches: { indexes: number[]; body: unknown }[]; tooFar: number[] }>('travelMatrixPlan', origin, targets),
  readTravelAnswer: (answer: unknown, count: number) => callCore<TravelResult[]>('readTravelMatrixAnswer', answer, count),
  travelReportsPlan: (selectedId: string, displayedIds: readonly string[], cache: Record<string, TravelResult>) =>
    callCore<{ reports: Record<string, TravelReport>; toRequest: { id: string; key: string; point: GeoPoint }[]; origin: GeoPoint | null }>(
      'travelReportsPlan',
      selectedId,
      displayedIds,
      cache,
    ),
  travelDuration: (minutes: number) => callCore<string>('formatTravelDuration', minutes),
  travelDistance: (km: number, language: string) => callCore<string>('formatTravelDistance', km, language),
  travelHue: (minutes: number) => callCore<number>('travelChipHue', minutes),
  clampColumnWidth: (width: number) => callCore<number>('clampColumnWidth', width),
  insertFieldKeys: (keys: readonly string[], added: readonly string[], index?: number) =>
    callCore<string[]>('insertFieldKeys', keys, added, index ?? null),
  removeFieldKeys: (keys: readonly string[], removed: readonly string[]) => callCore<string[]>('removeFieldKeys', keys, removed),
  reorderFieldKeys: (keys: readonly string[], moved: readonly string[], target: number) =>
    callCore<string[]>('reorderFieldKeys', keys, moved, target),
};
