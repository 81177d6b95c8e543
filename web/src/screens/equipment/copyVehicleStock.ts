import i18next from 'i18next';
import { loadEntityRelations } from '../../data/relations/loadEntityRelations';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { notify } from '../../kit/dialogs/notify';
import * as coreOps from '../../modules/equipment/coreOps';

const COPY_COMMAND = 'duplicate-vehicle-stock';

/**
 * Adds to a vehicle, at an available quantity of 0, the articles of another vehicle's stock it
 * does not carry yet; the vehicle is saved and the source loaded first. Tells how many came.
 */
export async function copyVehicleStock(vehicleId: string, sourceVehicleId: string): Promise<number> {
  const vehicles = getStoreByName('vehicle')!;
  try {
    await vehicles.save(vehicleId);
    await loadEntityRelations('vehicle', sourceVehicleId);
  } catch {
    // The store has shown why: nothing is copied.
    return 0;
  }
  const vehicle = vehicles.getById(vehicleId);
  if (!vehicle) return 0;
  const answer = vehicles.run((endpoint) => coreOps.executeCommandRule(endpoint, vehicle, COPY_COMMAND, { sourceVehicleId }));
  const count = answer._createdCount ?? 0;
  const t = (key: string, options?: Record<string, unknown>) => i18next.t(`vehicleSheet:${key}`, options);
  notify.info(count === 0 ? t('stock.duplicateNone') : t(count === 1 ? 'stock.duplicateResult' : 'stock.duplicateResult_other', { count }));
  return count;
}
