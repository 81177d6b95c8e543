// The operations on appointments as a whole, from the sheet's banner, the appointment list's
// toolbar and the planning: the server's validation and duplication, the mobile application,
// the records the rules create from an appointment (quotation, call, unavailabilities) and
// the salesperson and advices passed on to its children. Each reads the records as the
// stores hold them when it starts.
import i18next from 'i18next';
import type { EntityRecord } from '../../../core/coreTypes';
import { getApiActionService } from '../../../data/actions/getApiActionService';
import { toUcaOutcomePendingRoute } from '../../../data/actions/toUcaOutcomePendingRoute';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { notify } from '../../../kit/dialogs/notify';
import { handleUcaOutcome } from '../../../kit/outcome/handleUcaOutcome';
import { openCreatedRecord } from '../../salesCommands/openCreatedRecord';
import * as coreOps from '../../../core/ops.generated';

export const t = (key: string, options?: Record<string, unknown>) => i18next.t(`appointmentSheet:${key}`, options) as string;
const appointments = () => getStoreByName('appointment')!;
const textOf = (v: unknown): string | null => (typeof v === 'string' && v.trim() !== '' ? v : null);
const idOf = (record: EntityRecord | null | undefined): string | null => textOf(record?.Id);

/** The appointments a grouped action keeps, as the core selects them. */
export function selectFor(action: 'validate' | 'unvalidate' | 'assignToApp' | 'invoiceAndArchive', records: readonly EntityRecord[]): EntityRecord[] {
  return coreOps.appointmentActionSelection(action, records);
}

/**
 * Saves one appointment before an operation that needs it saved. A save refused for
 * validation lets the operation go on (the store said why); a failed one ends it: false.
 */
export async function saveFirst(id: string | null): Promise<boolean> {
  if (!id) return true;
  try {
    await appointments().save(id);
    return true;
  } catch {
    return false;
  }
}

function actionService(label: string) {
  try {
    return getApiActionService();
  } catch (error) {
    notify.error(error instanceof Error ? error.message : String(error), label);
    return null;
  }
}

/** Posts one server action and reports its outcome once; answers whether it succeeded. */
async function postAction(route: string, body: unknown, label: string): Promise<boolean> {
  const service = actionService(label);
  if (!service) return false;
  const outcome = toUcaOutcomePendingRoute(await service.post(route, body));
  let ok = false;
  handleUcaOutcome(outcome, { label, onOk: () => (ok = true) });
  return ok;
}

/**
 * Sends the appointments not yet there to the mobile application: every one marked locally
 * first, then saved one after the other; a failed save ends the sequence, the appointments
 * after it keeping the mark, unsaved.
 */
export async function assignToApp(records: readonly EntityRecord[]): Promise<void> {
  const store = appointments();
  const ids = selectFor('assignToApp', records)
    .map((record) => idOf(record))
    .filter((id): id is string => id !== null);
  if (ids.length === 0) return;
  store.updateItemsLocally(ids.map((id) => ({ id, updates: { WorkOrderOnApp: true } })));
  for (const id of ids) {
    try {
      await store.save(id);
    } catch {
      // The store showed the failure.
      return;
    }
  }
}

async function setValidation(records: readonly EntityRecord[], validate: boolean): Promise<void> {
  const kept = selectFor(validate ? 'validate' : 'unvalidate', records);
  if (kept.length === 0) return;
  const label = t(validate ? 'actions.validate' : 'actions.unvalidate');
  const appointmentIds = kept.map((r) => String(r.Id));
  const route = validate ? 'appointment/validate' : 'appointment/unvalidate';
  // The server's change events bring the new state: nothing changes here.
  if (await postAction(route, { appointmentIds }, label))
    notify.success(t(validate ? 'actions.validateDone' : 'actions.unvalidateDone', { count: appointmentIds.length }), label);
}

export const validateAppointments = (records: readonly EntityRecord[]) => setValidation(records, true);
export const unvalidateAppointments = (records: readonly EntityRecord[]) => setValidation(records, false);

/** Invoicing and archiving is not offered by the server yet: said so when some appointment qualifies. */
export function invoiceAndArchive(records: readonly EntityRecord[]): void {
  if (selectFor('invoiceAndArchive', records).length === 0) return;
  handleUcaOutcome({ outcome: 'not-implemented' }, { label: t('actions.invoiceAndArchive') });
}

export interface DuplicateRequest {
  dates: string[];
  interventionTypeId: string | null;
  reason: string | null;
  technicianId: string | null;
  appointmentStateId: string | null;
  hour: string | null;
  duration: string | null;
  comment: string | null;
  copyLines: boolean;
  linkAppointments: boolean;
}

/** Saves the source, then asks the server for one copy per date. */
export async function duplicateAppointment(source: EntityRecord, request: DuplicateRequest): Promise<void> {
  const id = idOf(source);
  if (!id) return;
  if (!(await saveFirst(id))) return;
  const label = t('actions.duplicate');
  if (await postAction(`appointment/${encodeURIComponent(id)}/duplicate`, request, label))
    notify.success(t('duplicateModal.done', { count: request.dates.length }), label);
}

export async function createQuotationFromAppointment(record: EntityRecord): Promise<void> {
  const id = idOf(record);
  if (!(await saveFirst(id))) return;
  const current = (id && appointments().getById(id)) || record;
  const answer = appointments().run((endpoint) => coreOps.executeCommandRule(endpoint, current, 'create-quotation-from-appointment', null));
  if (typeof answer?._createdId !== 'string' || answer._createdId === '') return;
  await openCreatedRecord('createQuotation', answer, 'quotation');
}

/** Turns an appointment never saved into a call: the call is made, the appointment left without trace. */
export async function convertToCall(record: EntityRecord): Promise<void> {
  const id = idOf(record);
  if (!id) return;
  const store = appointments();
  const answer = store.run((endpoint) => coreOps.executeCommandRule(endpoint, record, 'convert-appointment-to-call', null));
  if (typeof answer?._createdId !== 'string' || answer._createdId === '') return;
  store.revertAggregate(id);
  // A created appointment is removed; one that existed is put back as it was.
  if (store.isItemCreated(id)) store.revertCreate(id);
  else if (store.getById(id)) store.revertItem(id);
  await openCreatedRecord('convertToCall', answer, 'call');
}

/** Asks, then gives every line the appointment's salesperson. */
export async function fillSalespersonLines(appointmentId: string): Promise<void> {
  if (!(await notify.confirm(t('actions.fillSalespersonConfirm')))) return;
  const current = appointments().getById(appointmentId);
  if (current) appointments().run((endpoint) => coreOps.executeCommandRule(endpoint, current, 'appointment-fill-salesperson-lines', null));
}

/** Links exactly the chosen advices to the appointment. */
export function applyAdvices(appointmentId: string, selectedAdviceIds: readonly string[]): void {
  const current = appointments().getById(appointmentId);
  if (current) appointments().run((endpoint) => coreOps.executeCommandRule(endpoint, current, 'appointment-apply-advices', { selectedAdviceIds: [...selectedAdviceIds] }));
}

/** A new appointment at a slot of the planning: its start and technician, opened in its sheet. */
export async function createAppointmentAtSlot(startLocalIso: string, resourceId: string | null): Promise<void> {
  const store = appointments();
  const id = store.createItemLocally({});
  store.updateItemLocally(id, { StartDatetime: startLocalIso.slice(0, 19), TechnicianId: resourceId === null || resourceId === '__unassigned__' ? null : resourceId });
  await openCreatedRecord('createAppointmentAtSlot', { _createdId: id }, 'appointment');
}
