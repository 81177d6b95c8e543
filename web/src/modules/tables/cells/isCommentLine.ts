import type { EntityRecord } from '../../../core/coreTypes';

/** A document line of type C (comment), in any case. */
export function isCommentLine(record: EntityRecord): boolean {
  return typeof record.Type === 'string' && record.Type.toUpperCase() === 'C';
}
