import type { EntityRecord } from '../../core/coreTypes';
import type { DeviceLabel } from '../../core/types/board';
import * as coreOps from '../../core/ops.generated';

/** A device's head (category, brand and type labels) and details (location, serial number). */
export function deviceLabel(device: EntityRecord | null | undefined): DeviceLabel {
  // Only what the label is made of crosses the binding: lists call this for every option.
  if (!device) return coreOps.deviceLabel(null);
  const { DeviceCategoryId, DeviceBrandId, DeviceTypeId, Location, SerialNumber } = device;
  return coreOps.deviceLabel({ DeviceCategoryId, DeviceBrandId, DeviceTypeId, Location, SerialNumber });
}
