// Another user's values on fields this window changed and has not saved: the core keeps the
// user's values and sets the others aside (their author and arrival time with them) until the
// user keeps theirs or takes the other ones. The page reads them here; `changed` is called
// after what may have set some aside (a live-data hub event) or settled them.
import { applyCoreChanges } from './applyCoreChanges';
import type { FieldConflict, TreeConflict } from '../../core/types/store';
import * as coreOps from '../../core/ops.generated';

export type { FieldConflict, TreeConflict } from '../../core/types/store';

const NONE: readonly FieldConflict[] = Object.freeze([]);
const listeners = new Set<() => void>();
let version = 0;
let any = false;

export const fieldConflicts = {
  /** Bumped at each `changed`: what a reader's snapshot is keyed by, with the record. */
  version: () => version,
  subscribe(listener: () => void): () => void {
    listeners.add(listener);
    return () => listeners.delete(listener);
  },
  changed(): void {
    any = coreOps.hasFieldConflicts();
    version += 1;
    for (const listener of [...listeners]) listener();
  },
  /** The conflicts of one record. */
  of(endpoint: string, id: string): readonly FieldConflict[] {
    if (!any) return NONE;
    const list = coreOps.getFieldConflicts(endpoint, id);
    return list.length === 0 ? NONE : list;
  },
  /** The conflicts of the pending records of a record's aggregate. */
  ofTree(endpoint: string, id: string): TreeConflict[] {
    if (!any) return [];
    return coreOps.collectTreeConflicts(endpoint, id);
  },
  /** Settles every conflict of the aggregate: the user's values kept, or the other user's written as edits. */
  resolve(endpoint: string, id: string, choice: 'mine' | 'theirs'): void {
    try {
      coreOps.resolveTreeConflicts(endpoint, id, choice);
    } finally {
      applyCoreChanges();
      fieldConflicts.changed();
    }
  },
};
