// The four actions of a collective contract, from its sheet's banner and from the list:
// add a device to the park of the contract's clients, duplicate, invoice (not provided here)
// and renew. The server routes answer; nothing is changed locally before they do.
import i18next from 'i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { mountDetachedRoot } from '../../kit/dialogs/mountDetachedRoot';
import { MODAL_LAYER_CLASS } from '../../kit/dialogs/MODAL_LAYER_CLASS';
import { notify } from '../../kit/dialogs/notify';
import { handleUcaOutcome } from '../../kit/outcome/handleUcaOutcome';
import type { DeviceTypeSelection } from '../../kit/search/DeviceTypeSelection';
import { openDeviceTypePicker } from '../../kit/search/openDeviceTypePicker';
import { CollectiveContractDuplicateModal, type DuplicatePayload } from './CollectiveContractDuplicateModal';
import { ct, idText, postCollectiveAction, saveContract, segment, store, text } from './collectiveShared';
import * as coreOps from '../../modules/collectiveContracts/coreOps';

/** At least one of brand, type or category is chosen. */
export const isParcDeviceSelectionValid = (s: DeviceTypeSelection) => Boolean(s.deviceBrandId || s.deviceTypeId || s.deviceCategoryId);

export function addParcDeviceToCollectiveContract(contract: EntityRecord): void {
  const id = idText(contract.Id);
  if (!id) return;
  const label = ct('actions.addParcDevice');
  const named = [text(contract.CollectiveContractNumber), text(contract.CollectiveContractName)].join(' ');
  const clientId = idText(contract.ClientId);
  openDeviceTypePicker({
    title: ct('addParcDevice.modalTitle'),
    scopeHint: `${named} : ${ct('addParcDevice.scopeHint')}`,
    requirementHint: ct('addParcDevice.requirement'),
    confirmLabel: ct('addParcDevice.confirm'),
    cancelLabel: ct('common.cancel'),
    residencePicker: {
      label: coreOps.getFieldLabel('collectiveContractService', 'ResidenceId', i18next.language),
      conditions: clientId ? [{ Rule: { PayingClientId: clientId } }] : undefined,
    },
    validate: isParcDeviceSelectionValid,
    onConfirm: (s) =>
      void postCollectiveAction(
        `collectiveContract/${segment(id)}/add-parc-device`,
        {
          deviceBrandId: s.deviceBrandId,
          deviceTypeId: s.deviceTypeId,
          deviceCategoryId: s.deviceCategoryId,
          deviceEnergyId: s.deviceEnergyId,
          residenceId: s.residenceId,
          managementUnitId: null,
        },
        label,
        ct('addParcDevice.done'),
      ),
  });
}

/** Saves the contract, then asks what the copy takes; the server makes it. */
export async function duplicateCollectiveContract(contract: EntityRecord): Promise<void> {
  const id = idText(contract.Id);
  if (id) await saveContract(id);
  const current = (id && store('collectiveContract').getById(id)) || contract;
  const label = ct('actions.duplicate');
  mountDetachedRoot(
    (close) => (
      <CollectiveContractDuplicateModal
        contract={current}
        onClose={close}
        onConfirm={(payload: DuplicatePayload) => {
          close();
          if (id) void postCollectiveAction(`collectiveContract/${segment(id)}/duplicate`, payload, label, ct('duplicate.done'));
        }}
      />
    ),
    MODAL_LAYER_CLASS,
  );
}

/** Invoicing a collective contract is not provided by this version. */
export function invoiceCollectiveContract(): void {
  handleUcaOutcome({ outcome: 'not-implemented' }, { label: ct('actions.invoiceCollective') });
}

/**
 * Renews the renewable contracts among those given: asks once, saves each in turn, then sends
 * their ids together. None renewable: nothing is asked.
 */
export async function renewCollectiveContracts(contracts: readonly EntityRecord[]): Promise<void> {
  const kept = contracts.filter((c) => c.Renewable === true && idText(c.Id));
  if (kept.length === 0) return;
  const label = ct('actions.renew');
  const question = kept.length === 1 ? ct('renew.confirm_one') : ct('renew.confirm_other', { count: kept.length });
  if (!(await notify.confirm(question, { title: label }))) return;
  const ids = kept.map((c) => String(c.Id));
  for (const id of ids) await saveContract(id);
  await postCollectiveAction('collectiveContract/renew', { collectiveContractIds: ids }, label, ct('renew.done'));
}
