import { toUcaOutcome } from './toUcaOutcome';
import type { ActionAnswer, UcaOutcome } from './UcaOutcome';

/** As `toUcaOutcome`, for a route the server may not have yet: a 404 is "not-implemented" too. */
export function toUcaOutcomePendingRoute(raw: ActionAnswer): UcaOutcome {
  const outcome = toUcaOutcome(raw);
  return outcome.outcome === 'rejected' && outcome.status === 404 ? { outcome: 'not-implemented' } : outcome;
}
