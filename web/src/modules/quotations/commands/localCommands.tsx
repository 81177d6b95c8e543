// The quotation's local commands: a rule of the core creates the new record in the local
// stores, then its sheet opens for the user to check and save it. Each saves the quotation
// first; none throws to its caller.
import type { EntityRecord } from '../../../core/coreTypes';
import { loadByIds } from '../../../data/loading/loadByIds';
import { loadEntityRelations } from '../../../data/relations/loadEntityRelations';
import * as coreOps from '../../../core/ops.generated';
import { notify } from '../../../kit/dialogs/notify';
import { promptModal } from '../../../kit/dialogs/promptModal';
import { openCreatedRecord } from '../../salesCommands/openCreatedRecord';
import { AdvanceInvoiceModal } from './AdvanceInvoiceModal';
import { actionLabel, currentQuotation, idOf, qt, runQuotationRule, saveQuotationFirst, textOf, todayLocal } from './commandSupport';
import { DuplicateQuotationModal, type DuplicateQuotationChoice } from './DuplicateQuotationModal';



function allowed(check: (quotation: EntityRecord) => boolean, quotation: EntityRecord): boolean {
  try {
    return check(quotation) === true;
  } catch {
    return false;
  }
}

/** "Acompte": a payment receipt of the deposit still to receive, for a customer order. */
export async function createPaymentReceipt(quotation: EntityRecord): Promise<void> {
  const id = idOf(quotation);
  if (!id) return;
  if (!allowed(coreOps.canCreatePaymentReceiptFromQuotation, currentQuotation(quotation))) {
    notify.warning(qt('actions.notCustomerOrder'), actionLabel('createPaymentReceipt'));
    return;
  }
  if (!(await saveQuotationFirst(id))) return;
  // The payer falls back on the client of the client-at-site, which the rule reads from its store.
  await loadByIds('siteClient', [textOf(currentQuotation(quotation).SiteClientId)]).catch(() => undefined);
  const answer = runQuotationRule(id, 'create-payment-receipt-from-quotation', {});
  await openCreatedRecord('createPaymentReceipt', answer, 'paymentReceipt');
}

/** "Créer RDV": an appointment carrying out the quotation. */
export async function createAppointmentFromQuotation(quotation: EntityRecord): Promise<void> {
  const id = idOf(quotation);
  if (!id) return;
  if (!(await saveQuotationFirst(id))) return;
  const answer = runQuotationRule(id, 'create-appointment-from-quotation', {});
  await openCreatedRecord('createAppointmentFromQuotation', answer, 'appointment');
}

/** Asks for the copy's agency and date; undefined when the dialog is closed. */
export function askDuplicateQuotation(quotation: EntityRecord): Promise<DuplicateQuotationChoice | undefined> {
  return promptModal<DuplicateQuotationChoice>(({ resolve, cancel }) => (
      <DuplicateQuotationModal
        quotationNumber={textOf(quotation.QuotationNumber)}
        agencyId={textOf(quotation.AgencyId)}
        today={todayLocal()}
        onConfirm={resolve}
        onCancel={cancel}
      />
    ));
}

/** "Dupliquer": a copy of the quotation and its line tree, without a number until saved. */
export async function duplicateQuotation(
  quotation: EntityRecord,
  ask: (quotation: EntityRecord) => Promise<DuplicateQuotationChoice | undefined> = askDuplicateQuotation,
): Promise<void> {
  const id = idOf(quotation);
  if (!id) return;
  const choice = await ask(currentQuotation(quotation));
  if (!choice) return;
  if (!(await saveQuotationFirst(id))) return;
  try {
    // Every line must be in the store for the copy to take it.
    await loadEntityRelations('quotation', id);
  } catch (error) {
    console.warn(`[duplicateQuotation] devis ${id} non rechargé, rien n'est copié :`, error);
    return;
  }
  const params: Record<string, unknown> = {};
  if (choice.agencyId !== null) params.agencyId = choice.agencyId;
  if (choice.date !== null) params.date = choice.date;
  const answer = runQuotationRule(id, 'duplicate-quotation', params);
  await openCreatedRecord('duplicateQuotation', answer, 'quotation', {
    noSheetMessage: (created) => `[duplicateQuotation] devis dupliqué (Id=${created}), mais pas de sheet configurée côté front.`,
  });
}

/** Asks for the advance invoice's date; undefined when the dialog is closed. */
export function askAdvanceInvoice(quotation: EntityRecord): Promise<{ date: string } | undefined> {
  const amount = typeof quotation.RequestedDeposit === 'number' ? quotation.RequestedDeposit : 0;
  return promptModal<{ date: string }>(({ resolve, cancel }) => (
    <AdvanceInvoiceModal amount={amount} today={todayLocal()} onConfirm={resolve} onCancel={cancel} />
  ));
}

/** "Facture d'acompte": an invoice of the requested deposit, one line per VAT rate. */
export async function createAdvanceInvoice(
  quotation: EntityRecord,
  ask: (quotation: EntityRecord) => Promise<{ date: string } | undefined> = askAdvanceInvoice,
): Promise<void> {
  const id = idOf(quotation);
  if (!id) return;
  const current = currentQuotation(quotation);
  if (!allowed(coreOps.canCreateAdvanceInvoiceFromQuotation, current)) {
    notify.warning(qt('actions.notCustomerOrder'), actionLabel('createAdvanceInvoice'));
    return;
  }
  const choice = await ask(current);
  if (!choice) return;
  if (!(await saveQuotationFirst(id))) return;
  const answer = runQuotationRule(id, 'create-advance-invoice-from-quotation', { date: choice.date });
  await openCreatedRecord('createAdvanceInvoice', answer, 'invoice');
}
