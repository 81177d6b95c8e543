import { useCallback, useMemo } from 'react';
import { useDeletedIds } from '../../data/hooks/useDeletedIds';
import { useStoreCache } from '../../data/hooks/useStoreCache';
import { getStoreByName } from '../../data/stores/storeRegistry';

export interface LinkSetEditorOptions {
  linkStore: string;
  parentKey: string;
  targetKey: string;
  parentId: string | null | undefined;
}

/**
 * The targets a parent is linked to through one link store, as a set of ids, and a setter that
 * makes the links match a new set: a link no longer wanted is dropped (a new one reverted, a
 * stored one marked for deletion), and a wanted target gets its deleted link back before a new
 * link is made.
 */
export function useLinkSetEditor({ linkStore, parentKey, targetKey, parentId }: LinkSetEditorOptions): { values: string[]; setValues: (ids: readonly string[]) => void } {
  const store = getStoreByName(linkStore)!;
  const cache = useStoreCache(store);
  const links = useMemo(() => (parentId ? cache.filter((l) => l[parentKey] === parentId) : []), [cache, parentId, parentKey]);
  const deleted = useDeletedIds(store);
  const values = useMemo(() => links.filter((l) => !deleted.includes(String(l.Id))).map((l) => String(l[targetKey])), [links, deleted, targetKey]);
  const setValues = useCallback(
    (ids: readonly string[]) => {
      if (!parentId) return;
      const wanted = new Set(ids);
      for (const link of links) {
        const id = String(link.Id);
        if (wanted.has(String(link[targetKey])) || deleted.includes(id)) continue;
        if (store.isItemCreated(id)) store.revertCreate(id);
        else store.markForDeletion(id);
      }
      const linked = new Set(values);
      for (const target of wanted) {
        if (linked.has(target)) continue;
        const marked = links.find((l) => String(l[targetKey]) === target && deleted.includes(String(l.Id)));
        if (marked) store.unmarkForDeletion(String(marked.Id));
        else store.createItemLocally({ [parentKey]: parentId, [targetKey]: target });
      }
    },
    [deleted, links, parentId, parentKey, store, targetKey, values],
  );
  return { values, setValues };
}
