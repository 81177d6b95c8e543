import { getStoreByName } from '../../data/stores/storeRegistry';
import * as coreOps from '../../modules/clientPanels/coreOps';

/** Creates a device at the site through `create` and its placement there from today; answers its id. */
export function placeNewDevice(create: ((values: Record<string, unknown>) => string) | undefined, siteId: string): string | null {
  const id = create?.({ SiteId: siteId });
  if (!id) return null;
  getStoreByName('siteDevice')!.createItemLocally({ DeviceId: id, SiteId: siteId, EntryDate: coreOps.todayIso(), ExitDate: null });
  return id;
}
