import type { EntityRecord } from '../../core/coreTypes';
import { useEntityResolution } from '../../data/hooks/useEntityResolution';
import { deviceLabel } from './deviceLabel';
import { idOf } from './idOf';
import { OptionLines } from './OptionLines';

/** A device as its option shows it (head, then details) or on one line as the closed field does. */
export function DeviceLines({ device, inline = false }: { device: EntityRecord; inline?: boolean }) {
  // Each label record is asked for when missing and redraws this once cached.
  useEntityResolution('deviceCategory', idOf(device.DeviceCategoryId));
  useEntityResolution('deviceBrand', idOf(device.DeviceBrandId));
  useEntityResolution('deviceType', idOf(device.DeviceTypeId));
  const { head, details } = deviceLabel(device);
  if (!inline) return <OptionLines first={head} second={details} />;
  const line = details === '' ? head : `${head} ${details}`;
  return (
    <span className="truncate" title={line}>
      {line}
    </span>
  );
}
