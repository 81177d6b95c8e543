import * as coreOps from '../../core/ops.generated';
// The planning view module: the defaults of the built-in view, the configurator's options, the
// older field names, and the stored content of a planning view. The rules are the core's.

import type { EntityRecord } from '../../core/coreTypes';
import type { PlanningGeneralSettings, PlanningLayoutMode, PlanningOption, PlanningViewContent } from '../../core/types/planning';

export type { PlanningGeneralSettings, PlanningHours, PlanningLayoutMode, PlanningOption, PlanningViewContent } from '../../core/types/planning';

// The same values as the core's (planningViewDefaults), which reads and writes the stored
// content; the page needs them before the core is loaded, and a test keeps the two equal.
/** The appointment endpoint, whose fields the views list. */
export const ENTITY_NAME = 'appointment';
export const PLANNING_LIST_TYPE = 'planningResource';
export const APPOINTMENT_ADDRESS_PATH = 'siteClient.site.address';

export const DEFAULT_GENERAL_SETTINGS: Readonly<PlanningGeneralSettings> = Object.freeze({
  layoutMode: 'vertical',
  columnWidth: 150,
  slotDuration: '00:30:00',
  businessHours: { morning: { start: '08:00', end: '12:00' }, afternoon: { start: '14:00', end: '18:00' } },
});

export const DEFAULT_EVENT_FIELDS: readonly string[] = Object.freeze([
  'SiteClientId',
  `${APPOINTMENT_ADDRESS_PATH}.Address1`,
  `${APPOINTMENT_ADDRESS_PATH}.Zip`,
  `${APPOINTMENT_ADDRESS_PATH}.City`,
  'AnalyticId',
  'DeviceId',
]);

export const DEFAULT_INFO_FIELDS: readonly string[] = Object.freeze([
  'SiteClientId',
  'AppointmentNumber',
  `${APPOINTMENT_ADDRESS_PATH}.Address1`,
  `${APPOINTMENT_ADDRESS_PATH}.City`,
  'InterventionTypeId',
  'InterventionReason',
  'StartDatetime',
  'Duration',
  'DepartureHour',
  'ArrivalHour',
  'AppointmentComment',
  'TimeSlotId',
]);

export const LAYOUT_MODE_OPTIONS: readonly PlanningOption<PlanningLayoutMode>[] = Object.freeze([
  { value: 'vertical', labelKey: 'general.layoutVertical' },
  { value: 'horizontal', labelKey: 'general.layoutHorizontal' },
]);

export const SLOT_DURATION_OPTIONS: readonly PlanningOption[] = Object.freeze([
  { value: '00:15:00', labelKey: 'general.slot15' },
  { value: '00:30:00', labelKey: 'general.slot30' },
  { value: '00:45:00', labelKey: 'general.slot45' },
  { value: '01:00:00', labelKey: 'general.slot60' },
]);

/** Older field names and their current keys; null for a name that is dropped. */
export const LEGACY_PLANNING_FIELD_KEYS: Readonly<Record<string, string | null>> = Object.freeze({
  'Client.Reference': 'siteClient.client.Reference',
  'Client.MobilePhone': 'siteClient.client.MobilePhone',
  'Client.HomePhone': 'siteClient.client.HomePhone',
  'Client.Email': 'siteClient.client.Email',
  'Client.Name': null,
  'Client.Address': null,
  'Technician.Name': 'TechnicianId',
  'InterventionType.Label': 'InterventionTypeId',
  'Analytic.Label': 'AnalyticId',
  'Address.Address1': `${APPOINTMENT_ADDRESS_PATH}.Address1`,
  'Address.Zip': `${APPOINTMENT_ADDRESS_PATH}.Zip`,
  'Address.City': `${APPOINTMENT_ADDRESS_PATH}.City`,
  'GeographicalArea.Label': `${APPOINTMENT_ADDRESS_PATH}.geographicalArea.Label`,
});

export const normalizePlanningFieldKeys = (keys: readonly string[]) => coreOps.normalizePlanningFieldKeys(keys);
export const defaultPlanningViewContent = () => coreOps.defaultPlanningViewContent();
/** Null for text that is empty, not JSON or of no known form. */
export const parsePlanningViewContent = (text: string | null | undefined) => coreOps.parsePlanningViewContent(text ?? null);
/** {"v": 2, then the content's members}. */
export const serializePlanningViewContent = (content: PlanningViewContent) => coreOps.serializePlanningViewContent(content);
/** The view in force: the remembered one when it is live, else the favourite, else the built-in. */
export const planningViewInForce = (records: readonly EntityRecord[], deletedIds: readonly string[], rememberedId: string | null) =>
  coreOps.planningViewInForce(records, deletedIds, rememberedId);
