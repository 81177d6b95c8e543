// A call becomes an appointment: the call saved, the appointment made by the rule from it
// and opened in its sheet.
import type { EntityRecord } from '../../core/coreTypes';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { openCreatedRecord } from '../../modules/salesCommands/openCreatedRecord';
import * as coreOps from '../../modules/appointments/coreOps';

export async function createAppointmentFromCall(call: EntityRecord): Promise<void> {
  const store = getStoreByName('call')!;
  const id = typeof call.Id === 'string' && call.Id !== '' ? call.Id : null;
  if (id) {
    try {
      // A save refused for validation goes on (the store said why); a failed one ends here.
      await store.save(id);
    } catch {
      return;
    }
  }
  const current = (id && store.getById(id)) || call;
  const answer = store.run((endpoint) => coreOps.executeCommandRule(endpoint, current, 'create-appointment-from-call', null));
  await openCreatedRecord('createAppointmentFromCall', answer, 'appointment');
}
