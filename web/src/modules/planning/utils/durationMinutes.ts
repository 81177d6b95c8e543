import type { EntityRecord } from '../../../core/coreTypes';
import { callCore } from '../../../core/callCore';

/** An appointment's length in minutes (its Duration, else its start to its end), or a slot's "HH:mm:ss". */
export function durationMinutes(value: EntityRecord | string): number {
  if (typeof value === 'string') return callCore<number>('timeToMinutes', value);
  return callCore<number>('appointmentDurationMinutes', value);
}
