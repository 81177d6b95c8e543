// The invoice's commands: a payment receipt from it, its credit note (checked, then made with
// a date), the lines of a contract or of its devices, and its salesperson copied onto its
// lines. They run the invoice rules on the local stores; what they create is opened for the
// user to check and save.
import i18next from 'i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { loadByIds } from '../../data/loading/loadByIds';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { toIsoDateString } from '../../kit/dates/toIsoDateString';
import { notify } from '../../kit/dialogs/notify';
import { openCreatedRecord } from '../../modules/salesCommands/openCreatedRecord';
import { numberOf } from '../../utils/numberOf';
import * as coreOps from '../../modules/invoices/coreOps';

const textOf = (v: unknown): string | null => (typeof v === 'string' && v !== '' ? v : null);
const invoices = () => getStoreByName('invoice')!;

/** The invoice sheet's texts, with the French text when a key has none. */
export function invoiceText(key: string, fallback: string, values?: Record<string, unknown>): string {
  const text = i18next.t(`invoiceSheet:${key}`, { defaultValue: fallback, ...values });
  return typeof text === 'string' && text !== '' ? text : fallback;
}

/** Today as the local calendar date, "YYYY-MM-DD": the day the user sees on the clock. */
export const todayLocal = (): string => toIsoDateString(new Date());

/**
 * Saves the invoice before a command. A save refused by validation lets the command go on
 * on the local record; a failed save (its error shown) stops it.
 */
async function saveFirst(invoice: EntityRecord): Promise<boolean> {
  const id = textOf(invoice.Id);
  if (!id) return false;
  try {
    await invoices().save(id);
    return true;
  } catch {
    return false;
  }
}

/** The invoice as its store holds it now. */
const current = (invoice: EntityRecord): EntityRecord => invoices().getById(textOf(invoice.Id)) ?? invoice;

function runInvoiceCommand(invoice: EntityRecord, command: string, params: Record<string, unknown> | null): Record<string, unknown> | null {
  return invoices().run((endpoint) => coreOps.executeCommandRule(endpoint, current(invoice), command, params));
}

/** Saves the invoice, turns its net to pay into a payment receipt dispatched to it, and opens the receipt. */
export async function createPaymentReceiptFromInvoice(invoice: EntityRecord): Promise<void> {
  const id = textOf(invoice.Id);
  if (!id || !(await saveFirst(invoice))) return;
  // A contract invoice's receipt is tied to the contracts of its lines.
  if (current(invoice).ForContract === true)
    await getStoreByName('invoiceLine')!
      .getAll(500, 1, { Operator: 'AND', Conditions: [{ Rule: { InvoiceId: id } }] })
      .catch(() => undefined);
  const answer = runInvoiceCommand(invoice, 'create-payment-receipt-from-invoice', {});
  await openCreatedRecord('createPaymentReceiptFromInvoice', answer, 'paymentReceipt');
}

/**
 * Whether the credit note of the invoice may be made: it has an amount, it is saved, it is
 * not partly paid, and a paid one only once the user agrees.
 */
export async function confirmCreditNoteCreation(invoice: EntityRecord): Promise<boolean> {
  if (!coreOps.canCreateCreditNoteFromInvoice(invoice)) return false;
  if (!(await saveFirst(invoice))) return false;
  const saved = current(invoice);
  const paid = numberOf(saved.PaidAmount);
  if (paid !== 0 && paid !== numberOf(saved.TotalAmountIncludingTax)) {
    notify.error(invoiceText('messages.creditNotePartiallyPaid', 'Impossible de créer un avoir pour une facture partiellement réglée.'));
    return false;
  }
  if (paid !== 0) return notify.confirm(invoiceText('messages.creditNotePaidConfirm', "La facture est réglée. Créer quand même la facture d'avoir ?"));
  return true;
}

/** Makes the credit note of the invoice on the date and opens it. */
export async function createCreditNote(invoice: EntityRecord, date: string, updateStock: boolean): Promise<void> {
  const answer = runInvoiceCommand(invoice, 'invoice-create-credit-note', { date, updateStock });
  if (!answer || typeof answer._createdId !== 'string') {
    console.warn("[createCreditNote] la rule n'a pas produit d'avoir (pré-condition non satisfaite ?).");
    return;
  }
  await openCreatedRecord('createCreditNote', answer, 'invoice');
}

/** From the invoice list: after the checks, the credit note dated today without stock update. */
export async function createCreditNoteToday(invoice: EntityRecord): Promise<void> {
  if (!(await confirmCreditNoteCreation(invoice))) return;
  if (!(await notify.confirm(invoiceText('messages.quickCreditNoteConfirm', "Créer la facture d'avoir datée d'aujourd'hui ?")))) return;
  await createCreditNote(invoice, todayLocal(), false);
}

/** The payer of the invoice: its paying client, else the client of its client at site. */
export function invoicePayerId(invoice: EntityRecord): string | null {
  const payer = textOf(invoice.PayingClientId);
  if (payer) return payer;
  return textOf(getStoreByName('siteClient')?.getById(textOf(invoice.SiteClientId))?.ClientId);
}

/** The contracts of the invoice's payer, loaded into the contract store. */
export async function loadInvoiceContracts(invoice: EntityRecord): Promise<EntityRecord[]> {
  const payer = invoicePayerId(invoice);
  if (!payer) return [];
  const contracts = getStoreByName('contract')!;
  // The store shows a failed load and answers an empty page: its own error says it failed.
  try {
    const { answer, error } = await contracts.loadPage({ pageSize: 500, page: 1, filterTree: { Operator: 'AND', Conditions: [{ Rule: { 'siteClient.ClientId': payer } }] } });
    if (error !== undefined) throw new Error(error);
    return answer.itemIds.map((id) => contracts.getById(id)).filter((c): c is EntityRecord => c !== undefined);
  } catch (error) {
    console.error('[invoiceContractCommand] chargement des contrats échoué', error);
    return [];
  }
}

/** What the contract commands read: the contract's devices and the records around them. */
async function loadContractData(contractId: string): Promise<void> {
  const devices = getStoreByName('device')!;
  try {
    const { error } = await devices.loadPage({ pageSize: 500, page: 1, filterTree: { Operator: 'AND', Conditions: [{ Rule: { ContractId: contractId } }] } });
    if (error !== undefined) throw new Error(error);
  } catch (error) {
    console.error('[invoiceContractCommand] chargement des appareils échoué', error);
  }
  const ofContract = devices.getItems().filter((d) => d.ContractId === contractId);
  const distinct = (field: string) => [...new Set(ofContract.map((d) => textOf(d[field])).filter((v): v is string => v !== null))];
  const contract = getStoreByName('contract')!.getById(contractId);
  const ignore = (p: Promise<unknown>) => p.catch(() => undefined);
  await Promise.all([
    ignore(loadByIds('contractType', [textOf(contract?.ContractTypeId)])),
    ignore(loadByIds('deviceBrand', distinct('DeviceBrandId'))),
    ignore(loadByIds('deviceType', distinct('DeviceTypeId'))),
    ignore(loadByIds('deviceCategory', distinct('DeviceCategoryId'))),
  ]);
}

/** Runs a line-creating command once the contract's data is loaded; answers how many lines it made. */
async function addLinesOfContract(invoice: EntityRecord, contractId: string, command: string): Promise<number> {
  if (!textOf(invoice.Id)) return 0;
  await loadContractData(contractId);
  const lines = getStoreByName('invoiceLine')!;
  const before = lines.createdItemIds.size;
  runInvoiceCommand(invoice, command, { contractId });
  return Math.max(0, lines.createdItemIds.size - before);
}

export const addContractLines = (invoice: EntityRecord, contractId: string) => addLinesOfContract(invoice, contractId, 'invoice-add-contract-lines');
export const addDeviceParc = (invoice: EntityRecord, contractId: string) => addLinesOfContract(invoice, contractId, 'invoice-add-device-parc');

/** Every line of the invoice takes its salesperson, root lines the salesperson's commission. */
export function fillCommercialLines(invoice: EntityRecord): void {
  if (!textOf(invoice.Id)) return;
  runInvoiceCommand(invoice, 'fill-commercial-lines', {});
}
