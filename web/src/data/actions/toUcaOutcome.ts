import type { ActionAnswer, UcaOutcome } from './UcaOutcome';

/** ok → "ok" with the data; 501 → "not-implemented"; anything else → "rejected". */
export function toUcaOutcome(raw: ActionAnswer): UcaOutcome {
  if (raw.ok) return { outcome: 'ok', data: raw.data };
  if (raw.status === 501) return { outcome: 'not-implemented' };
  return { outcome: 'rejected', errorCode: raw.errorCode, status: raw.status };
}
