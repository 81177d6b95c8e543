import { openSheet } from '../../modules/tabs/hooks/useTabNavigation';
import { idText, saveRecord, store } from './stockShared';

const COMMAND = 'add-movement-from-invoice';

/**
 * Adds a purchase line to a supplier invoice: the invoice saved first, then a movement made
 * by the invoice's rule (its supplier, agency and the purchase type), opened in its sheet for
 * the user to fill and save.
 */
export async function addMovementFromInvoice(invoiceId: string): Promise<string | null> {
  const invoices = store('supplierInvoice');
  if (!invoices.isItemCreated(invoiceId)) await saveRecord('supplierInvoice', invoiceId);
  const invoice = invoices.getById(invoiceId);
  if (!invoice) return null;
  const answer = invoices.run<Record<string, unknown> | null>('executeCommandRule', invoice, COMMAND, {});
  const createdId = idText(answer?._createdId);
  if (!createdId) {
    console.warn('[addMovementFromInvoice] la rule n\'a pas produit de mouvement (fournisseur ou numéro manquant ?).');
    return null;
  }
  await openSheet('movement', createdId);
  return createdId;
}
