import i18next from 'i18next';
import { handleUcaOutcome } from '../../kit/outcome/handleUcaOutcome';
import { loadScreenTexts } from '../../kit/texts/i18n';

/**
 * "Envoyer par email": the server does not deliver it yet, so the user is told so and nothing is
 * sent. Run from a list, the screens' texts that name the action may not be loaded yet.
 */
export async function sendInvoiceEmail(): Promise<void> {
  await loadScreenTexts();
  handleUcaOutcome({ outcome: 'not-implemented' }, { label: i18next.t('invoiceSheet:actions.sendEmail') });
}
