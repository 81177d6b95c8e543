// The dialogs of the appointment's operations, each in its own root over the window.
import i18next from 'i18next';
import { type ReactElement, useEffect, useState } from 'react';
import type { EntityRecord } from '../../core/coreTypes';
import type { BulkUnavailabilityParams } from '../../core/types/planning';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { MODAL_LAYER_CLASS } from '../../kit/dialogs/MODAL_LAYER_CLASS';
import { mountDetachedRoot } from '../../kit/dialogs/mountDetachedRoot';
import { notify } from '../../kit/dialogs/notify';
import { duplicateAppointment, applyAdvices } from '../../modules/planning/utils/appointmentActions';
import { AppointmentDuplicateModal } from './AppointmentDuplicateModal';
import { AppointmentOrdersMovementsModal, loadOrdersAndMovements } from './AppointmentOrdersMovementsModal';
import { AppointmentSelectionModal } from './AppointmentSelectionModal';
import { CreateBulkUnavailabilitiesModal } from './CreateBulkUnavailabilitiesModal';
import * as coreOps from '../../modules/appointments/coreOps';

const t = (key: string, options?: Record<string, unknown>) => i18next.t(`appointmentSheet:${key}`, options) as string;
const textOf = (v: unknown): string | null => (typeof v === 'string' && v.trim() !== '' ? v : null);

export function openDuplicateDialog(source: EntityRecord): void {
  if (!textOf(source.Id)) return;
  mountDetachedRoot(
    (close) => (
      <AppointmentDuplicateModal
        source={source}
        onClose={close}
        onConfirm={(request) => {
          close();
          void duplicateAppointment(source, request);
        }}
      />
    ),
    MODAL_LAYER_CLASS,
  );
}

/** Creates the unavailabilities, saves exactly those and says how many were made. */
export async function createBulkUnavailabilities(params: BulkUnavailabilityParams, title: string): Promise<void> {
  const store = getStoreByName('technicianUnavailability')!;
  const answer = store.run((endpoint) => coreOps.executeCommandRule(endpoint, {}, 'create-bulk-unavailabilities', params));
  const ids = Array.isArray(answer?._createdIds) ? answer._createdIds.map(String) : [];
  if (ids.length === 0) return;
  try {
    const outcome = await store.saveScoped(ids);
    if (outcome.ok) notify.success(t('bulkUnavailability.done', { count: ids.length }), title);
  } catch (error) {
    notify.error(error instanceof Error ? error.message : String(error), title);
  }
}

/** The dialog for technicians and a date, titled by the screen that opens it. */
export function openBulkUnavailabilities(technicianIds: readonly string[], startDate: string | null, title: string): void {
  mountDetachedRoot(
    (close) => (
      <CreateBulkUnavailabilitiesModal
        initialTechnicianIds={technicianIds}
        initialStartDate={startDate}
        onClose={close}
        onConfirm={(params) => {
          close();
          void createBulkUnavailabilities(params, title);
        }}
      />
    ),
    MODAL_LAYER_CLASS,
  );
}

/** From appointments: the first one's technician and date. */
export function openBulkUnavailabilitiesFromAppointments(records: readonly EntityRecord[]): void {
  const first = records[0];
  const technician = textOf(first?.TechnicianId);
  openBulkUnavailabilities(technician ? [technician] : [], textOf(first?.StartDatetime)?.slice(0, 10) ?? null, t('actions.createBulkUnavailabilities'));
}

/** "Conseils": every advice in its order, those already linked ticked. */
export function openAdvicesDialog(appointmentId: string): void {
  const advices = getStoreByName('advice')!;
  const render = (close: () => void, loading: boolean) => {
    const entries = [...advices.getItems()]
      .filter((a) => !advices.isItemDeleted(String(a.Id)))
      .sort((a, b) => Number(a.Order ?? 0) - Number(b.Order ?? 0))
      .map((a) => ({ id: String(a.Id), label: textOf(a.Label) ?? '—' }));
    const linked = coreOps.appointmentAdviceIdsOf(appointmentId);
    return (
      <AppointmentSelectionModal
        title={t('device.advices')}
        entries={entries}
        isLoading={loading}
        emptyText={t('modal.empty')}
        initialSelectedIds={linked}
        onClose={close}
        onConfirm={(ids) => {
          close();
          applyAdvices(appointmentId, ids);
        }}
      />
    );
  };
  mountDetachedRoot((close) => <AdvicesLoader close={close} render={render} />, MODAL_LAYER_CLASS);
}

function AdvicesLoader({ close, render }: { close: () => void; render: (close: () => void, loading: boolean) => ReactElement }) {
  const [loading, setLoading] = useState(true);
  useEffect(() => {
    void getStoreByName('advice')!
      .getAll(500, 1)
      .catch(() => undefined)
      .finally(() => setLoading(false));
  }, []);
  return render(close, loading);
}

/** "Créer les appareils au parc": the quotation's lines whose article is a device type's. */
export function openParcDevicesDialog(appointmentId: string): void {
  const appointment = getStoreByName('appointment')!.getById(appointmentId);
  if (!appointment) return;
  const candidates = coreOps.findParcDeviceCandidates(appointment);
  const lines = getStoreByName('appointmentLine')!;
  const types = getStoreByName('deviceType')!;
  const entries = candidates.map((c) => ({
    id: c.lineId,
    label: textOf(lines.getById(c.lineId)?.Label) ?? c.lineId,
    sublabel: `${textOf(types.getById(c.deviceTypeId)?.Label) ?? ''} x${c.quantity}`,
  }));
  mountDetachedRoot(
    (close) => (
      <AppointmentSelectionModal
        title={t('lines.createParcDevices')}
        entries={entries}
        onClose={close}
        onConfirm={(ids) => {
          close();
          const chosen = candidates.filter((c) => ids.includes(c.lineId));
          if (chosen.length === 0) return;
          const current = getStoreByName('appointment')!.getById(appointmentId);
          if (current) getStoreByName('appointment')!.run((endpoint) => coreOps.executeCommandRule(endpoint, current, 'appointment-create-parc-devices', { candidates: chosen }));
        }}
      />
    ),
    MODAL_LAYER_CLASS,
  );
}

/** "Commandes / mouvements": nothing to show is said at once; otherwise the dialog. */
export async function openMovementLinesDialog(appointmentId: string): Promise<void> {
  const appointment = getStoreByName('appointment')!.getById(appointmentId);
  if (!appointment) return;
  const counts = await loadOrdersAndMovements(appointment, 1).catch(() => ({ orders: 0, movements: 0 }));
  if (counts.orders === 0 && counts.movements === 0) {
    notify.info(t('lines.noOrdersMovements'));
    return;
  }
  mountDetachedRoot(
    (close) => (
      <AppointmentOrdersMovementsModal
        appointment={appointment}
        onClose={close}
        onConfirm={(movementIds) => {
          close();
          const current = getStoreByName('appointment')!.getById(appointmentId);
          if (current) getStoreByName('appointment')!.run((endpoint) => coreOps.executeCommandRule(endpoint, current, 'appointment-add-movement-lines', { movementIds }));
        }}
      />
    ),
    MODAL_LAYER_CLASS,
  );
}
