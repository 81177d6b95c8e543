// New lines at a place of the tree: a card dropped at a target, or a line added after the
// selected one as its next sibling (after the last top-level line when nothing is selected).
// One order key is written; the following siblings keep theirs.
import { useCallback, useRef } from 'react';
import type { EntityRecord } from '../../../core/coreTypes';
import { lineTree } from '../utils/lineTree';
import type { DropTarget, Insertion } from '../../../kit/lines/lineTreeTypes';

export interface LineInsertionOptions {
  data: readonly EntityRecord[];
  selectedLineId?: string | null;
  /** Creates the line with the caller's defaults overridden by `fields`; answers its id. */
  createLine(fields: Record<string, unknown>): string;
  registerInsertion?(newId: string, anchorId: string | null): void;
}

export interface LineInsertion {
  dropItemAtTarget(fields: Record<string, unknown>, target: DropTarget): string;
  addLine(fields?: Record<string, unknown>): string;
}

export function useHierarchicalLineInsertion(options: LineInsertionOptions): LineInsertion {
  const latest = useRef(options);
  latest.current = options;
  const create = useCallback((insertion: Insertion) => {
    const { createLine, registerInsertion } = latest.current;
    const id = createLine(insertion.fields);
    registerInsertion?.(id, insertion.placed ? insertion.anchorId : null);
    return id;
  }, []);
  const dropItemAtTarget = useCallback(
    (fields: Record<string, unknown>, target: DropTarget) => create(lineTree.dropItemAtTarget(latest.current.data, fields, target)),
    [create],
  );
  const addLine = useCallback(
    (fields: Record<string, unknown> = {}) => create(lineTree.addLine(latest.current.data, fields, latest.current.selectedLineId ?? null)),
    [create],
  );
  return { dropItemAtTarget, addLine };
}
