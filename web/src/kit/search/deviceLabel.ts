import { callCore } from '../../core/callCore';
import type { EntityRecord } from '../../core/coreTypes';

/** A device's head (category, brand and type labels) and details (location, serial number). */
export function deviceLabel(device: EntityRecord | null | undefined): { head: string; details: string } {
  // Only what the label is made of crosses the binding: lists call this for every option.
  if (!device) return callCore<{ head: string; details: string }>('deviceLabel', null);
  const { DeviceCategoryId, DeviceBrandId, DeviceTypeId, Location, SerialNumber } = device;
  return callCore<{ head: string; details: string }>('deviceLabel', { DeviceCategoryId, DeviceBrandId, DeviceTypeId, Location, SerialNumber });
}
