import { useCallback, useRef } from 'react';
import { loadEntityRelations } from '../../../data/relations/loadEntityRelations';

/**
 * A loader of one record's relations: loads the record of that id with those child
 * relations, unless that id was the last one loaded with success. An empty id loads nothing.
 * A failure is passed on, and the next call for the id asks again.
 */
export function useEntityRelationsLoader(endpoint: string, relations: readonly string[]): (id: string | null | undefined) => Promise<void> {
  const lastLoaded = useRef<string | null>(null);
  const key = relations.join('|');
  return useCallback(
    async (id) => {
      if (!id || lastLoaded.current === id) return;
      await loadEntityRelations(endpoint, id, key === '' ? [] : key.split('|'));
      lastLoaded.current = id;
    },
    [endpoint, key],
  );
}
