import type { EntityRecord } from '../../../core/coreTypes';
import * as coreOps from '../../../core/ops.generated';

/** An appointment's length in minutes (its Duration, else its start to its end), or a slot's "HH:mm:ss". */
export function durationMinutes(value: EntityRecord | string): number {
  if (typeof value === 'string') return coreOps.timeToMinutes(value);
  return coreOps.appointmentDurationMinutes(value);
}
