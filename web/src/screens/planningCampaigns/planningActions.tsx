// The campaign actions. Computing the selection, generating, cancelling and postponing are
// server operations this client does not have yet: after their confirmations they say so.
import i18next from 'i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { MODAL_LAYER_CLASS } from '../../kit/dialogs/MODAL_LAYER_CLASS';
import { mountDetachedRoot } from '../../kit/dialogs/mountDetachedRoot';
import { notify } from '../../kit/dialogs/notify';
import { handleUcaOutcome } from '../../kit/outcome/handleUcaOutcome';
import { PostponeAppointmentsModal } from './PostponeAppointmentsModal';

const pt = (key: string) => i18next.t(`planningSheet:${key}`);
const notAvailable = (labelKey: string) => handleUcaOutcome({ outcome: 'not-implemented' }, { label: pt(labelKey) });

export async function generatePlanning(_planning?: EntityRecord): Promise<void> {
  if (!(await notify.confirm(pt('messages.confirmGenerate'), { title: pt('actions.generate') }))) return;
  notAvailable('actions.generate');
}

export function computePlanning(_planning?: EntityRecord): void {
  notAvailable('actions.compute');
}

export async function cancelPlanning(_planning?: EntityRecord): Promise<void> {
  if (!(await notify.confirm(pt('messages.confirmCancel'), { title: pt('actions.cancel') }))) return;
  notAvailable('actions.cancel');
}

/** The postpone dialog over the page. */
export function openPostponeModal(): void {
  mountDetachedRoot((close) => <PostponeAppointmentsModal onClose={close} />, MODAL_LAYER_CLASS);
}
