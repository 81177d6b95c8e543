import i18next from 'i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { getApiActionService } from '../../data/actions/getApiActionService';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { notify } from '../../kit/dialogs/notify';
import { isContractBillable, postContractBill, reportContractBillOutcome } from '../clients/clientActions';

const t = (key: string) => i18next.t(`contractSheet:${key}`) as string;

/**
 * Bills one contract on the server: refused at once unless active and not cancelled; the
 * contract is saved first, and billing goes no further when the save fails or leaves the
 * contract unsaved (refused by validation).
 */
export async function billContract(contract: EntityRecord | null | undefined): Promise<void> {
  const id = typeof contract?.Id === 'string' && contract.Id !== '' ? contract.Id : null;
  if (!id || !contract) return;
  const label = t('actions.bill');
  if (!isContractBillable(contract)) {
    notify.warning(t('messages.notBillable'), label);
    return;
  }
  const contracts = getStoreByName('contract')!;
  try {
    await contracts.save(id);
  } catch {
    // The store showed why.
    return;
  }
  if (contracts.isItemCreated(id) || contracts.isDirty(id)) return;
  let service;
  try {
    service = getApiActionService();
  } catch (error) {
    notify.error(error instanceof Error ? error.message : String(error), label);
    return;
  }
  const outcome = await postContractBill(service, id);
  if (outcome.outcome !== 'ok') {
    reportContractBillOutcome(outcome, label);
    return;
  }
  notify.success(t('messages.invoiceCreated'), label);
}
