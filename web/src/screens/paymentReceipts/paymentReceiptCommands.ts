// The receipt's dispatch commands: they run the payment receipt rules on the local stores
// (details created, amounts moved) and show a rule's refusal as an error toast.
import i18next from 'i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { getApiActionService } from '../../data/actions/getApiActionService';
import { toUcaOutcomePendingRoute } from '../../data/actions/toUcaOutcomePendingRoute';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { notify } from '../../kit/dialogs/notify';
import { handleUcaOutcome } from '../../kit/outcome/handleUcaOutcome';
import * as coreOps from '../../modules/paymentReceipts/coreOps';

const t = (key: string, values?: Record<string, unknown>) => i18next.t(`paymentReceiptSheet:${key}`, values ?? {});
const receipts = () => getStoreByName('paymentReceipt')!;
const textOf = (v: unknown): string | null => (typeof v === 'string' && v !== '' ? v : null);

/** Runs a command on the receipt as its store holds it; a refusal's text is shown and nothing changes. */
function runReceiptCommand(receiptId: string, command: string, params: Record<string, unknown>): boolean {
  const receipt = receipts().getById(receiptId);
  if (!receipt) return false;
  const answer = receipts().run((endpoint) => coreOps.executeCommandRule(endpoint, receipt, command, params));
  if (answer && typeof answer._error === 'string' && answer._error !== '') {
    notify.error(answer._error);
    return false;
  }
  return true;
}

export function dispatchToInvoice(receiptId: string, invoiceId: string, amount: number): boolean {
  return runReceiptCommand(receiptId, 'dispatch-to-invoice', { invoiceId, amount });
}
/** Dispatches onto an appointment: `amount` null lets the rule take the smaller of the appointment's amount and the remainder. */
export function dispatchToAppointment(receiptId: string, appointmentId: string, appointmentAmount: number, amount: number | null): boolean {
  return runReceiptCommand(receiptId, 'dispatch-to-appointment', { appointmentId, appointmentAmount, ...(amount !== null ? { amount } : {}) });
}
/** Dispatches onto a quotation's deposit: `amount` null lets the rule take the receipt's remainder. */
export function dispatchToQuotation(receiptId: string, quotationId: string, amount: number | null): boolean {
  return runReceiptCommand(receiptId, 'dispatch-to-quotation', { quotationId, ...(amount !== null ? { amount } : {}) });
}
export function addGapCharge(receiptId: string, invoiceId: string, amount: number): boolean {
  return runReceiptCommand(receiptId, 'add-gap-charge', amount !== 0 ? { invoiceId, amount } : { invoiceId });
}
export function addGapProduct(receiptId: string): boolean {
  return runReceiptCommand(receiptId, 'add-gap-product', {});
}

/** Undoes a dispatch: a detail not saved yet goes at once; a saved one is reversed by a counter-entry once confirmed. */
export async function undoDispatchDetail(receiptId: string, detailId: string): Promise<boolean> {
  const details = getStoreByName('paymentReceiptDetail')!;
  if (!details.isItemCreated(detailId)) {
    if (!(await notify.confirm(t('dispatch.undoConfirm')))) return false;
    return runReceiptCommand(receiptId, 'undo-dispatch-detail', { detailId, confirmed: true });
  }
  return runReceiptCommand(receiptId, 'undo-dispatch-detail', { detailId });
}

/** The amount an invoice card proposes (the core's rule for the receipt and the invoice). */
export function defaultInvoiceDispatchAmount(receipt: EntityRecord, invoice: EntityRecord): number {
  return coreOps.defaultInvoiceDispatchAmount(receipt, invoice);
}

/** The client of the receipt, from its store or loaded once. */
async function receiptClient(clientId: string): Promise<EntityRecord | null> {
  const clients = getStoreByName('client')!;
  const cached = clients.getById(clientId);
  if (cached) return cached;
  try {
    await clients.getAll(1, 1, { Operator: 'AND', Conditions: [{ Rule: { Id: clientId } }] });
  } catch {
    return null;
  }
  return clients.getById(clientId) ?? null;
}

/** Whether the receipt's remainder may be refunded: saved, with a remainder, to a client with an IBAN; warns otherwise. */
export async function checkRefund(receiptId: string): Promise<boolean> {
  const title = t('actions.refund');
  const store = receipts();
  const receipt = store.getById(receiptId);
  if (!receipt) return false;
  if (store.isItemCreated(receiptId)) {
    notify.warning(t('refund.notSaved'), title);
    return false;
  }
  if ((typeof receipt.RemainingAmount === 'number' ? receipt.RemainingAmount : 0) === 0) {
    notify.warning(t('refund.noRemainder'), title);
    return false;
  }
  const clientId = textOf(receipt.ClientId);
  const client = clientId ? await receiptClient(clientId) : null;
  if (!client || !textOf(client.Iban)) {
    notify.warning(t('refund.clientWithoutIban'), title);
    return false;
  }
  return true;
}

/** Asks the server to refund the remainder, then reloads the receipt. */
export async function refundRemainder(receiptId: string, date: string, companyBankId: string): Promise<void> {
  const title = t('actions.refund');
  const raw = await getApiActionService().post(`paymentReceipt/${encodeURIComponent(receiptId)}/refund-remainder`, { date, companyBankId });
  const outcome = toUcaOutcomePendingRoute(raw);
  if (outcome.outcome !== 'ok') {
    handleUcaOutcome(outcome, { label: title });
    return;
  }
  await receipts()
    .getAll(1, 1, { Operator: 'AND', Conditions: [{ Rule: { Id: receiptId } }] })
    .catch(() => undefined);
  notify.success(t('refund.done'), title);
}
