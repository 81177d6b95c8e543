import type { SaveOutcome } from './SaveOutcome';

/** A save that failed after its batches were sent (or could not be sent). */
export class SaveError extends Error {
  readonly outcome: SaveOutcome;

  constructor(outcome: SaveOutcome & { ok: false }) {
    super(outcome.message);
    this.name = 'SaveError';
    this.outcome = outcome;
  }
}
