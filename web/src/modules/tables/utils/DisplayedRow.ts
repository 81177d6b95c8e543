import type { EntityRecord } from '../../../core/coreTypes';

/** One row of a table as shown: its key and its record. Row indexes count these. */
export interface DisplayedRow {
  key: string;
  record: EntityRecord;
}
