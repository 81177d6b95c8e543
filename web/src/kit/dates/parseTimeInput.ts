import * as coreOps from '../../core/ops.generated';

/**
 * A typed clock time as HH:MM ("8h" → "08:00", "1430" → "14:30"); the empty text for an empty
 * entry; null when unreadable ("25:00").
 */
export function parseTimeInput(text: string | null | undefined): string | null {
  return coreOps.parseTimeInput(text ?? null);
}
