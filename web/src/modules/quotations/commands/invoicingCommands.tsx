// "Facturer" and "Générer achats": a dialog computes what to send, the server creates the
// invoice or the purchases; the page learns of them through the live-data hub.
import type { EntityRecord } from '../../../core/coreTypes';
import { notify } from '../../../kit/dialogs/notify';
import { promptModal } from '../../../kit/dialogs/promptModal';
import { handleUcaOutcome } from '../../../kit/outcome/handleUcaOutcome';
import { actionLabel, currentQuotation, idOf, qt, saveQuotationFirst } from './commandSupport';
import { FinalInvoiceModal } from './FinalInvoiceModal';
import { GeneratePurchasesModal } from './GeneratePurchasesModal';
import { actionService, postQuotationAction } from './serverCommands';

type Body = Record<string, unknown>;
type Ask = (quotation: EntityRecord) => Promise<Body | undefined>;

export const askFinalInvoice: Ask = (quotation) =>
  promptModal<Body>(({ resolve, cancel }) => <FinalInvoiceModal quotation={quotation} onConfirm={resolve} onCancel={cancel} />);

export const askPurchases: Ask = (quotation) =>
  promptModal<Body>(({ resolve, cancel }) => <GeneratePurchasesModal quotation={quotation} onConfirm={resolve} onCancel={cancel} />);

async function postDialogBody(id: string, label: string, route: string, body: Body, done: string): Promise<void> {
  const service = actionService(label);
  if (!service) return;
  const outcome = await postQuotationAction(service, id, route, body);
  if (outcome.outcome !== 'ok') {
    handleUcaOutcome(outcome, { label });
    return;
  }
  notify.success(qt(done), label);
}

/** "Facturer": a final or situation invoice of the customer order, from the dialog's choice. */
export async function invoiceQuotation(quotation: EntityRecord, ask: Ask = askFinalInvoice): Promise<void> {
  const id = idOf(quotation);
  if (!id) return;
  const label = actionLabel('createFinalInvoice');
  if (currentQuotation(quotation).CustomerOrder !== true) {
    notify.warning(qt('actions.notCustomerOrder'), label);
    return;
  }
  if (!(await saveQuotationFirst(id))) return;
  const asked = ask(currentQuotation(quotation));
  // Situations and partial invoices invoice a quotation several times: this only warns. The
  // box opens over the dialog, which waits behind it, rather than hidden under it.
  if (currentQuotation(quotation).Invoiced === true) notify.warning(qt('actions.alreadyInvoiced'), label);
  const body = await asked;
  if (!body) return;
  await postDialogBody(id, label, 'create-final-invoice', body, 'actions.invoiceDone');
}

/** "Générer achats": purchases (and reservations) of the lines to order, from the dialog's choice. */
export async function generatePurchasesFromQuotation(quotation: EntityRecord, ask: Ask = askPurchases): Promise<void> {
  const id = idOf(quotation);
  if (!id) return;
  if (!(await saveQuotationFirst(id))) return;
  const body = await ask(currentQuotation(quotation));
  if (!body) return;
  await postDialogBody(id, actionLabel('generatePurchases'), 'generate-purchases', body, 'actions.generatePurchasesDone');
}
