// The technician actions of the sheet and of the list: the bulk unavailabilities of the
// technicians in service, and the sending of the mobile application's parameters, which the
// server does not offer yet (the checks and the dialog come first).
import i18next from 'i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { notify } from '../../kit/dialogs/notify';
import { parameterValue } from '../../kit/form/parameterValue';
import { handleUcaOutcome } from '../../kit/outcome/handleUcaOutcome';
import { openBulkUnavailabilities } from '../appointments/openAppointmentDialogs';
import { openSendAppParametersModal } from './SendAppParametersModal';
import { textOf } from './textOf';

const tt = (key: string) => i18next.t(`technicianSheet:${key}`);

export const isObsolete = (technician: EntityRecord) => technician.Obsolete === true;

/** The technicians in service among the given ones, by id. */
export function activeTechnicianIds(technicians: readonly EntityRecord[]): string[] {
  return technicians.filter((t) => !isObsolete(t) && textOf(t.Id) !== '').map((t) => textOf(t.Id));
}

/** "Créer des indispos": the bulk dialog with those technicians, no default date. */
export function createTechnicianUnavailabilities(technicians: readonly EntityRecord[]): void {
  openBulkUnavailabilities(activeTechnicianIds(technicians), null, tt('actions.createUnavailabilities'));
}

/** "Envoi des paramètres Ovrek": root folder, save, validation, then the dialog. */
export async function sendAppParameters(technicians: readonly EntityRecord[]): Promise<void> {
  const label = tt('actions.sendAppParameters');
  const root = parameterValue('rootFolder');
  if (typeof root !== 'string' || root.trim() === '') {
    notify.warning(tt('messages.noRootFolder'), label);
    return;
  }
  const store = getStoreByName('technician')!;
  const ids = technicians.map((t) => textOf(t.Id)).filter((id) => id !== '');
  try {
    await store.saveScoped(ids);
  } catch (error) {
    console.error('[sendAppParameters] enregistrement des techniciens échoué', error);
    return;
  }
  if (ids.some((id) => store.hasValidationErrors(id))) return;
  const choice = await openSendAppParametersModal(ids.map((id) => store.getById(id)).filter((t): t is EntityRecord => t !== undefined));
  if (!choice) return;
  handleUcaOutcome({ outcome: 'not-implemented' }, { label });
}
