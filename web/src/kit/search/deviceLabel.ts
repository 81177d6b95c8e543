import { callCore } from '../../core/callCore';
import type { EntityRecord } from '../../core/coreTypes';

/** A device's head (category, brand and type labels) and details (location, serial number). */
export function deviceLabel(device: EntityRecord | null | undefined): { head: string; details: string } {
  return callCore<{ head: string; details: string }>('deviceLabel', device ?? null);
}
