import type { CoreToast } from '../../core/coreTypes';

/** How a save ended: saved, refused by validation (nothing sent), or failed. */
export type SaveOutcome =
  | { ok: true; status: 'saved' }
  | { ok: false; status: 'invalid'; message: string; toast?: Omit<CoreToast, 'kind'> }
  | {
      ok: false;
      status: 'failed';
      message: string;
      toast?: Omit<CoreToast, 'kind'>;
      errors?: { store: string; id: string; error: string }[];
    };
