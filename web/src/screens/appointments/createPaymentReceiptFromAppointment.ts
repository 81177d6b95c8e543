// The payment taken at an appointment: the receipt the rule makes for the appointment's
// amount, or for one payer's share when the site has several and the user says who paid.
import i18next from 'i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { notify } from '../../kit/dialogs/notify';
import { openCreatedRecord } from '../../modules/salesCommands/openCreatedRecord';
import * as coreOps from '../../modules/appointments/coreOps';

const t = (key: string, options?: Record<string, unknown>) => i18next.t(`paymentReceiptSheet:${key}`, options) as string;
const textOf = (v: unknown): string | null => (typeof v === 'string' && v.trim() !== '' ? v : null);

/** The client's name as the question shows it: its person name, else its Reference, else its id. */
function payerName(id: string): string {
  const name = coreOps.clientLabelById(id);
  return name === '—' || name.startsWith('Client #') ? id : name;
}

/** Asks payer by payer, in the list's order, whether they paid: the first "yes", or nothing. */
export async function choosePayer(clientIds: readonly string[]): Promise<string | null> {
  try {
    await getStoreByName('client')!.getAll(clientIds.length, 1, { Operator: 'AND', Conditions: [{ Rule: { Id: clientIds.join(',') } }] }, ['physicalEntity', 'legalEntity']);
  } catch {
    // The question falls back on what is known of each client.
  }
  for (const id of clientIds) {
    if (await notify.confirm(t('payerChoice.question', { name: payerName(id) }), { title: t('payerChoice.title') })) return id;
  }
  return null;
}

export async function createPaymentReceiptFromAppointment(appointment: EntityRecord): Promise<void> {
  const store = getStoreByName('appointment')!;
  const id = textOf(appointment.Id);
  if (id) {
    try {
      await store.save(id);
    } catch {
      return;
    }
  }
  const run = (params: Record<string, unknown>) =>
    store.run((endpoint) => coreOps.executeCommandRule(endpoint, (id && store.getById(id)) || appointment, 'create-payment-receipt-from-appointment', params));
  let answer = run({});
  const choice = answer?._requiresPayerChoice;
  if (Array.isArray(choice) && choice.length > 0) {
    const payer = await choosePayer(choice.map(String));
    if (!payer) {
      notify.info(t('payerChoice.aborted'));
      return;
    }
    answer = run({ payingClientId: payer });
  }
  await openCreatedRecord('createPaymentReceiptFromAppointment', answer as { _createdId?: unknown } | null, 'paymentReceipt');
}
