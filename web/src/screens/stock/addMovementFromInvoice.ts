import { openCreatedRecord } from '../../modules/salesCommands/openCreatedRecord';
import { idText, saveRecord, store } from './stockShared';
import * as coreOps from '../../modules/stock/coreOps';

const COMMAND = 'add-movement-from-invoice';
const LOG = 'addMovementFromInvoice';

/**
 * Adds a purchase line to a supplier invoice: the invoice saved first, then a movement made
 * by the invoice's rule (its supplier, agency and the purchase type), opened in its sheet for
 * the user to fill and save.
 */
export async function addMovementFromInvoice(invoiceId: string): Promise<string | null> {
  const invoices = store('supplierInvoice');
  // Any invoice with an id is saved first, a new one too: the movement then names an invoice
  // the server knows.
  if (idText(invoices.getById(invoiceId)?.Id)) await saveRecord('supplierInvoice', invoiceId);
  const invoice = invoices.getById(invoiceId);
  if (!invoice) return null;
  const answer = invoices.run((endpoint) => coreOps.executeCommandRule(endpoint, invoice, COMMAND, {}));
  if (!idText(answer?._createdId)) {
    console.warn(`[${LOG}] la rule n'a pas produit de mouvement (fournisseur ou numéro manquant ?).`);
    return null;
  }
  return openCreatedRecord(LOG, answer, 'movement', {
    noSheetMessage: (id) => `[${LOG}] mouvement créé localement (Id=${id}), mais pas de sheet configurée pour 'movement'.`,
  });
}
