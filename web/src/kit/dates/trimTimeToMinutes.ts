import * as coreOps from '../../core/ops.generated';

/** HH:MM for a HH:MM or HH:MM:SS text, other texts unchanged, the empty text for none. */
export function trimTimeToMinutes(text: string | null | undefined): string {
  return coreOps.trimTimeToMinutes(text ?? null);
}
