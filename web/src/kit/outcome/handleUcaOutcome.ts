import type { UcaOutcome } from '../../data/actions/UcaOutcome';
import { controlsText } from '../dialogs/controlsText';
import { notify } from '../dialogs/notify';

export interface UcaOutcomeOptions {
  /** The action's name as the user knows it, already translated. */
  label: string;
  /** The follow-up of a success, given the answer's data. */
  onOk?: (data: unknown) => void;
}

/**
 * Shows what a server action ended with: nothing but the caller's follow-up on success, an
 * information box when the server does not provide the action yet, an error box titled with
 * the action's label when it refused (with the server's error code, else the HTTP status).
 */
export function handleUcaOutcome(outcome: UcaOutcome, options: UcaOutcomeOptions): void {
  switch (outcome.outcome) {
    case 'ok':
      options.onOk?.(outcome.data);
      return;
    case 'not-implemented':
      notify.info(controlsText('uca.notImplemented', { command: options.label }), controlsText('uca.notImplementedTitle'));
      return;
    case 'rejected':
      notify.error(controlsText('uca.rejected', { code: outcome.errorCode ?? String(outcome.status) }), options.label);
      return;
  }
}
