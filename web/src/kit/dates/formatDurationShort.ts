import * as coreOps from '../../core/ops.generated';

/** "0min", "45min", "2h", "1h05" for a H:MM or H:MM:SS duration; other texts unchanged. */
export function formatDurationShort(text: string | null | undefined): string {
  return coreOps.formatDurationShort(text ?? null);
}
