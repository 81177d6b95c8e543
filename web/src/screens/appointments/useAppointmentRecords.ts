// The appointment and its client-at-site as the stores hold them (live), for its sheet's tabs.
import type { EntityRecord } from '../../core/coreTypes';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { getStoreByName } from '../../data/stores/storeRegistry';

const textOf = (v: unknown): string | null => (typeof v === 'string' && v.trim() !== '' ? v : null);
const EMPTY: EntityRecord = Object.freeze({}) as EntityRecord;

/** The appointment as the store holds it (live). */
export function useAppointment(appointmentId: string): EntityRecord {
  return useStoreItem(getStoreByName('appointment'), appointmentId) ?? EMPTY;
}

/** The client and site of the appointment's client-at-site. */
export function useAppointmentSite(appointment: EntityRecord): { clientId: string | null; siteId: string | null } {
  const link = useStoreItem(getStoreByName('siteClient'), textOf(appointment.SiteClientId));
  return { clientId: textOf(link?.ClientId), siteId: textOf(link?.SiteId) };
}
