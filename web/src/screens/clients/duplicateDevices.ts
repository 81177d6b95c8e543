import { getStoreByName } from '../../data/stores/storeRegistry';
import * as coreOps from '../../modules/clientPanels/coreOps';

/**
 * Duplicates cached devices locally, numbering them from `firstOrder` in the order given; each
 * copy is placed, from today, at its source's site. Answers how many were made.
 */
export function duplicateDevices(deviceIds: readonly string[], firstOrder: number): number {
  const devices = getStoreByName('device')!;
  const placements = getStoreByName('siteDevice')!;
  const today = coreOps.todayIso();
  let order = firstOrder;
  let count = 0;
  for (const id of deviceIds) {
    const source = devices.getById(id);
    if (!source) continue;
    const answer = devices.run((endpoint) => coreOps.executeCommandRule(endpoint, source, 'duplicate-device', { order }));
    const created = answer?._createdId;
    if (typeof created !== 'string' || created === '') continue;
    order += 1;
    count += 1;
    const siteId = source.SiteId;
    if (typeof siteId === 'string' && siteId !== '') placements.createItemLocally({ DeviceId: created, SiteId: siteId, EntryDate: today, ExitDate: null });
  }
  return count;
}
