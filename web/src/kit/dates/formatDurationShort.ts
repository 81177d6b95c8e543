import { callCore } from '../../core/callCore';

/** "0min", "45min", "2h", "1h05" for a H:MM or H:MM:SS duration; other texts unchanged. */
export function formatDurationShort(text: string | null | undefined): string {
  return callCore<string>('formatDurationShort', text ?? null);
}
