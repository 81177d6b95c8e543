// The supplier order's actions, from its sheet's banner and from the list: reception (the
// order saved, then the received quantities sent), duplication and the documents, which this
// version does not provide.
import type { EntityRecord } from '../../core/coreTypes';
import { mountDetachedRoot } from '../../kit/dialogs/mountDetachedRoot';
import { MODAL_LAYER_CLASS } from '../../kit/dialogs/MODAL_LAYER_CLASS';
import { notify } from '../../kit/dialogs/notify';
import { handleUcaOutcome } from '../../kit/outcome/handleUcaOutcome';
import { ReceptionModal, type ReceptionPayload } from './ReceptionModal';
import { idText, postStockAction, segment, store, text, tx } from './stockShared';

const NS = 'supplierOrderSheet';

/** Saves the order; a refusal or a failure has been shown by the store, and the action goes on with the order as it stands. */
async function saveOrder(id: string): Promise<void> {
  try {
    await store('supplierOrder').save(id);
  } catch {
    // Reported by the store.
  }
}

/** Receives the first finished order given: saved first, then the reception asked for and sent. */
export async function receiveSupplierOrder(orders: readonly EntityRecord[]): Promise<void> {
  const first = orders.find((o) => o.Finished === true && idText(o.Id) !== null);
  if (!first) return;
  const id = String(first.Id);
  await saveOrder(id);
  const order = store('supplierOrder').getById(id) ?? first;
  const label = tx(NS, 'actions.receive');
  await new Promise<void>((resolve) => {
    mountDetachedRoot(
      (close) => (
        <ReceptionModal
          order={order}
          onClose={() => {
            close();
            resolve();
          }}
          onConfirm={(payload: ReceptionPayload) => {
            close();
            void postStockAction(`supplierOrder/${segment(id)}/receive`, payload, label).then((outcome) => {
              if (outcome)
                handleUcaOutcome(outcome, { label, onOk: () => notify.success(tx(NS, 'reception.done', { number: payload.deliveryNoteNumber }), label) });
              resolve();
            });
          }}
        />
      ),
      MODAL_LAYER_CLASS,
    );
  });
}

/** Saves the order, asks, then has the server copy it. */
export async function duplicateSupplierOrder(order: EntityRecord): Promise<void> {
  const id = idText(order.Id);
  if (!id) return;
  await saveOrder(id);
  const label = tx(NS, 'actions.duplicate');
  const number = text(store('supplierOrder').getById(id)?.SupplierOrderNumber ?? order.SupplierOrderNumber);
  if (!(await notify.confirm(tx(NS, 'duplicate.confirm', { number }), { title: label }))) return;
  const outcome = await postStockAction(`supplierOrder/${segment(id)}/duplicate`, null, label);
  if (outcome) handleUcaOutcome(outcome, { label, onOk: () => notify.success(tx(NS, 'duplicate.done'), label) });
}

/** The order's documents are not provided by this version. */
export function openSupplierOrderDocuments(): void {
  handleUcaOutcome({ outcome: 'not-implemented' }, { label: tx(NS, 'actions.openDocuments') });
}
