// Crossing out a line crosses out everything below it, and un-crossing it restores them all;
// the order keys of the remaining lines stay as they are.
import { useCallback, useRef } from 'react';
import type { EntityRecord } from '../../../core/coreTypes';
import { lineTree } from '../utils/lineTree';

export interface SubtreeDeletionOptions {
  data: readonly EntityRecord[];
  markForDeletion?(id: string): void;
  unmarkForDeletion?(id: string): void;
}

export function useSubtreeDeletion(options: SubtreeDeletionOptions) {
  const latest = useRef(options);
  latest.current = options;
  const cascade = useCallback((id: string, each: ((id: string) => void) | undefined) => {
    if (each === undefined) return;
    for (const one of lineTree.subtreeIds(latest.current.data, id)) each(one);
  }, []);
  const markForDeletionCascade = useCallback((id: string) => cascade(id, latest.current.markForDeletion), [cascade]);
  const unmarkForDeletionCascade = useCallback((id: string) => cascade(id, latest.current.unmarkForDeletion), [cascade]);
  return { markForDeletionCascade, unmarkForDeletionCascade };
}
