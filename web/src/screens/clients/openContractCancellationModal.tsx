import { getStoreByName } from '../../data/stores/storeRegistry';
import { MODAL_LAYER_CLASS } from '../../kit/dialogs/MODAL_LAYER_CLASS';
import { mountDetachedRoot } from '../../kit/dialogs/mountDetachedRoot';
import { ContractCancellationModal } from './ContractCancellationModal';

/**
 * Asks for a cached contract's cancellation and writes the date and reason into it locally;
 * `Active` is left as it is and nothing is saved (the user saves the sheet).
 */
export function openContractCancellationModal(contractId: string): void {
  const contracts = getStoreByName('contract')!;
  const contract = contracts.getById(contractId);
  if (!contract) return;
  mountDetachedRoot(
    (close) => (
      <ContractCancellationModal
        isOpen
        isContractActive={contract.Active === true}
        onClose={close}
        onConfirm={(date, reasonId) => {
          contracts.updateItemLocally(contractId, { CancellationDate: date, CancellationReasonId: reasonId });
          close();
        }}
      />
    ),
    MODAL_LAYER_CLASS,
  );
}
