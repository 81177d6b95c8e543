import * as coreOps from '../../core/ops.generated';

/**
 * The digits of a text as a date: 6 (ddmmyy) or 8 (ddmmyyyy) digits give yyyy-mm-dd when
 * that day exists; no digit gives the empty text; anything else null.
 */
export function parseCompactDate(text: string | null | undefined): string | null {
  return coreOps.parseCompactDate(text ?? null);
}
