// The planning's computations, made by the core over the records its stores hold: typed
// wrappers of its planning operations.
import type { StoreEvent } from '../../../core/coreTypes';
import type {
  GeoPoint,
  GestureQuery,
  PlanningEventsQuery,
  PlanningGeneralSettings,
  PlanningViewMode,
  TravelMatrixAnswer,
  TravelResult,
} from '../../../core/types/planning';
import * as coreOps from '../../../core/ops.generated';

export type {
  GeoPoint,
  GestureQuery,
  PlanningAppointmentEvents,
  PlanningEventData,
  PlanningEventsQuery,
  PlanningField,
  PlanningFieldCatalog,
  PlanningRange,
  PlanningResource,
  PlanningResourcesAndEvents,
  PlanningViewMode,
  ScheduleAnswer,
  TravelReport,
  TravelResult,
  UnavailabilityEventData,
} from '../../../core/types/planning';
export const UNASSIGNED_RESOURCE_ID = '__unassigned__';

export const planningCore = {
  rangeOf: (date: string, mode: PlanningViewMode) => coreOps.planningRangeOf(date, mode),
  rangeFilterTree: (date: string, mode: PlanningViewMode, conditions: readonly unknown[]) => coreOps.planningRangeFilterTree(date, mode, conditions),
  rangeRequestKey: (date: string, mode: PlanningViewMode, conditions: readonly unknown[]) => coreOps.planningRangeRequestKey(date, mode, conditions),
  decideRangeRequest: (running: string | null, key: string, force: boolean) => coreOps.decideRangeRequest(running, key, force),
  liveRefreshTarget: (event: StoreEvent, date: string, mode: PlanningViewMode) => coreOps.liveRefreshTarget(event, date, mode),
  fieldCatalog: () => coreOps.loadPlanningFieldCatalog(),
  expandPaths: (keys: readonly string[]) => coreOps.collectExpandPaths(keys),
  fieldValue: (appointmentId: string, key: string) => coreOps.formatPlanningFieldValue(appointmentId, key),
  fieldValues: (appointmentIds: readonly string[], keys: readonly string[]) => coreOps.formatPlanningFieldValues(appointmentIds, keys),
  eventTooltip: (appointmentId: string, keys: readonly string[]) => coreOps.buildEventTooltip(appointmentId, keys),
  technicians: () => coreOps.planningTechnicians(),
  unavailabilityEvents: (technicianIds: readonly string[] | null, date: string | null, mode: PlanningViewMode, unavailableTitle: string) =>
    coreOps.unavailabilityEvents(technicianIds, date, mode, unavailableTitle),
  isSlotAvailable: (technicianId: string, start: string, end: string) => coreOps.isSlotAvailable(technicianId, start, end),
  supportRequests: (appointmentIds: readonly string[]) => coreOps.supportTechnicianRequests(appointmentIds),
  supportMap: (appointmentIds: readonly string[]) => coreOps.supportTechnicianMap(appointmentIds),
  gpsPoints: (appointmentIds: readonly string[]) => coreOps.appointmentGpsPoints(appointmentIds),
  eventColor: (typeColor: number | string | null) => coreOps.appointmentEventColor(typeColor),
  resourcesAndEvents: (query: PlanningEventsQuery) => coreOps.planningResourcesAndEvents(query),
  appointmentEvents: (query: PlanningEventsQuery, appointmentIds: readonly string[]) => coreOps.planningAppointmentEvents(query, appointmentIds),
  moveLock: (appointmentId: string) => coreOps.getAppointmentMoveLock(appointmentId),
  moveChanges: (appointmentId: string, target: string, resourceId: string) => coreOps.moveAppointmentChanges(appointmentId, target, resourceId),
  resizeChanges: (appointmentId: string, start: string, end: string) => coreOps.resizeAppointmentChanges(appointmentId, start, end),
  gestureVerdict: (query: GestureQuery) => coreOps.gestureVerdict(query),
  lunchCollapse: (general: PlanningGeneralSettings) => coreOps.lunchCollapsedSlots(general),
  nonWorkingPeriods: (general: PlanningGeneralSettings, firstDay: string, lastDay: string, lunchFolded: boolean) =>
    coreOps.nonWorkingPeriods(general, firstDay, lastDay, lunchFolded),
  travelPlan: (origin: GeoPoint, targets: readonly GeoPoint[]) => coreOps.travelMatrixPlan(origin, targets),
  readTravelAnswer: (answer: TravelMatrixAnswer, count: number) => coreOps.readTravelMatrixAnswer(answer, count),
  travelReportsPlan: (selectedId: string, displayedIds: readonly string[], cache: Readonly<Record<string, TravelResult>>) =>
    coreOps.travelReportsPlan(selectedId, displayedIds, cache),
  travelDuration: (minutes: number) => coreOps.formatTravelDuration(minutes),
  travelDistance: (km: number, language: string) => coreOps.formatTravelDistance(km, language),
  travelHue: (minutes: number) => coreOps.travelChipHue(minutes),
  clampColumnWidth: (width: number) => coreOps.clampColumnWidth(width),
  insertFieldKeys: (keys: readonly string[], added: readonly string[], index?: number) => coreOps.insertFieldKeys(keys, added, index ?? null),
  removeFieldKeys: (keys: readonly string[], removed: readonly string[]) => coreOps.removeFieldKeys(keys, removed),
  reorderFieldKeys: (keys: readonly string[], moved: readonly string[], target: number) => coreOps.reorderFieldKeys(keys, moved, target),
};
