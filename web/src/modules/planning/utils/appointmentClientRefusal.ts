import { getStoreByName } from '../../../data/stores/storeRegistry';

/** Why a client may not get an appointment: blocked for input first, then an untreated blocking anomaly. */
export function appointmentClientRefusal(clientId: string): 'blockedInput' | 'blockedAnomaly' | null {
  if (getStoreByName('client')?.getById(clientId)?.BlockInput === true) return 'blockedInput';
  const anomalies = getStoreByName('anomaly');
  const blocking = anomalies?.getItems().some((a) => a.ClientId === clientId && a.BlockAppointment === true && a.Processed !== true && !anomalies.isItemDeleted(String(a.Id)));
  return blocking ? 'blockedAnomaly' : null;
}
