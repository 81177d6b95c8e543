import { useCallback, useEffect, useRef, useState } from 'react';
import { RelationRequests } from './RelationRequests';

export interface EntityRelationsState {
  isLoading: boolean;
  error: unknown;
  loadMore: (paths: readonly string[]) => Promise<void>;
}

/**
 * Loads a sheet's record with its relations (the given ones, or all) whenever the entity,
 * the id or `skip` changes; `loadMore` then loads further children once each.
 */
export function useEntityRelations(
  entity: string,
  id: string | null | undefined,
  options: { relations?: readonly string[]; skip?: boolean } = {},
): EntityRelationsState {
  const [isLoading, setLoading] = useState(false);
  const [error, setError] = useState<unknown>(null);
  const requests = useRef<RelationRequests | null>(null);
  const relations = options.relations;
  const skip = options.skip === true;

  useEffect(() => {
    if (!id) {
      requests.current = null;
      return;
    }
    const current = new RelationRequests(entity, id);
    requests.current = current;
    if (skip) return;
    let live = true;
    setLoading(true);
    setError(null);
    current
      .load(relations)
      .catch((failure: unknown) => {
        console.error(`[useEntityRelations] Failed to load ${entity} #${id}:`, failure);
        if (live) setError(failure);
      })
      .finally(() => {
        if (live) setLoading(false);
      });
    return () => {
      live = false;
    };
    // The relations are read when the record changes, as the sheet asks for them then.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [entity, id, skip]);

  const loadMore = useCallback(async (paths: readonly string[]) => {
    await requests.current?.loadMore(paths);
  }, []);

  return { isLoading, error, loadMore };
}
