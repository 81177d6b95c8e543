import type { EntityRecord } from '../../core/coreTypes';

/** Where the record a cell shows stands: no id, on its way, known missing, or cached. */
export type EntityResolution =
  | { status: 'empty' }
  | { status: 'loading' }
  | { status: 'unavailable'; id: string }
  | { status: 'resolved'; record: EntityRecord };
