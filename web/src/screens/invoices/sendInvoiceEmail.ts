import i18next from 'i18next';
import { handleUcaOutcome } from '../../kit/outcome/handleUcaOutcome';

/** "Envoyer par email": the server does not deliver it yet, so the user is told so and nothing is sent. */
export function sendInvoiceEmail(): void {
  handleUcaOutcome({ outcome: 'not-implemented' }, { label: i18next.t('invoiceSheet:actions.sendEmail') });
}
