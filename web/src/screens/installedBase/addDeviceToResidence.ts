import i18next from 'i18next';
import type { EntityRecord, FilterGroup } from '../../core/coreTypes';
import { getApiActionService } from '../../data/actions/getApiActionService';
import { toUcaOutcome } from '../../data/actions/toUcaOutcome';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { notify } from '../../kit/dialogs/notify';
import { handleUcaOutcome } from '../../kit/outcome/handleUcaOutcome';
import type { DeviceTypeSelection } from '../../kit/search/DeviceTypeSelection';
import { openDeviceTypePicker } from '../../kit/search/openDeviceTypePicker';

const t = (key: string, options?: Record<string, unknown>) => i18next.t(`residenceSheet:${key}`, options) as string;
const idOf = (v: unknown) => (typeof v === 'string' && v !== '' ? v : null);

/** The residence's clients, counted by the server; a failure counts none. */
async function countResidents(residenceId: string): Promise<number> {
  try {
    const filterTree: FilterGroup = { Operator: 'AND', Conditions: [{ Rule: { ResidenceId: residenceId } }] } as FilterGroup;
    const { totalItems } = await getStoreByName('client')!.fetchRaw({ pageSize: 1, page: 1, filterTree });
    return totalItems;
  } catch (error) {
    console.error('[addDeviceToResidence] comptage des clients échoué', error);
    return 0;
  }
}

async function addFor(residenceId: string, selection: DeviceTypeSelection): Promise<void> {
  const label = t('actions.addDevice');
  const count = await countResidents(residenceId);
  if (count === 0) {
    notify.warning(t('addDevice.noClient'), label);
    return;
  }
  if (!(await notify.confirm(t('addDevice.confirmCount', { count }), { title: label, confirmLabel: t('addDevice.confirm') }))) return;
  let service;
  try {
    service = getApiActionService();
  } catch (error) {
    notify.error(error instanceof Error ? error.message : String(error), label);
    return;
  }
  let answer;
  try {
    answer = await service.post(`residence/${encodeURIComponent(residenceId)}/add-device`, {
      deviceBrandId: selection.deviceBrandId,
      deviceTypeId: selection.deviceTypeId,
      deviceCategoryId: selection.deviceCategoryId,
      deviceEnergyId: selection.deviceEnergyId,
    });
  } catch (error) {
    notify.error(error instanceof Error ? error.message : String(error), label);
    return;
  }
  handleUcaOutcome(toUcaOutcome(answer), { label, onOk: () => notify.success(t('addDevice.done'), label) });
}

/**
 * Adds one device to the park of every client of the residence: the brand is required, the
 * number of clients is confirmed first, and the server makes the devices.
 */
export function addDeviceToResidence(residence: EntityRecord | null | undefined): void {
  const id = idOf(residence?.Id);
  if (!id) return;
  const name = typeof residence?.Name === 'string' ? residence.Name : '';
  openDeviceTypePicker({
    title: t('addDevice.modalTitle'),
    scopeHint: `${name} : ${t('addDevice.scopeHint')}`,
    requirementHint: t('addDevice.requirement'),
    confirmLabel: t('addDevice.confirm'),
    cancelLabel: t('addDevice.cancel'),
    validate: (s) => s.deviceBrandId !== null,
    onConfirm: (s) => void addFor(id, s),
  });
}
