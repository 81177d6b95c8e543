// The records a table showing part of a store lists, and which of them carry local changes,
// live. The core decides the scope (ids in order, then created and inserted records it
// admits) and answers their ids; the page hands out its own frozen copies of those records, so
// the records do not cross the binding again, a row keeps its identity until the record itself
// changes, and an empty result is always the same list.
import { useMemo, useRef } from 'react';
import type { EntityRecord } from '../../../core/coreTypes';
import { sameElements } from '../../../data/hooks/sameElements';
import { useStoreSelector } from '../../../data/hooks/useStoreSelector';
import type { EntityStore } from '../../../data/stores/EntityStore';
import { listRows, type ListScope } from '../utils/listRows';

export interface ScopedStoreItemsOptions extends ListScope {
  enabled: boolean;
  storeHook: EntityStore | undefined;
}

const NO_ITEMS: readonly EntityRecord[] = Object.freeze([]);
const NO_IDS: readonly string[] = Object.freeze([]);

interface Scoped {
  items: readonly EntityRecord[];
  scopedDirtyIds: readonly string[];
}
const NONE: Scoped = Object.freeze({ items: NO_ITEMS, scopedDirtyIds: NO_IDS });

function scopeKey(scope: ListScope): string {
  return JSON.stringify([scope.scopedIds ?? null, scope.matchesScope ?? null, scope.includeAllCreated === true]);
}

export function useScopedStoreItems({ enabled, storeHook, scopedIds, matchesScope, includeAllCreated }: ScopedStoreItemsOptions): Scoped {
  const key = scopeKey({ scopedIds, matchesScope, includeAllCreated });
  // eslint-disable-next-line react-hooks/exhaustive-deps -- the key stands for the scope's content
  const scope = useMemo<ListScope>(() => ({ scopedIds, matchesScope, includeAllCreated }), [key]);
  const active = enabled && (scope.scopedIds !== undefined || scope.matchesScope !== undefined);
  const store = active ? storeHook : undefined;
  // Asked of the core once per store version and scope, however often React reads it.
  const memo = useRef<{ version: number; scope: ListScope; value: Scoped } | null>(null);
  const value = useStoreSelector(
    store,
    (s) => {
      const last = memo.current;
      if (last && last.version === s.mirror.version && last.scope === scope) return last.value;
      const own: EntityRecord[] = [];
      for (const id of listRows.scopedStoreItemIds(s.endpoint, scope)) {
        const mine = s.getById(String(id));
        if (mine) own.push(mine);
      }
      const ids = listRows.scopedDirtyIds(s.endpoint, scope);
      const previous = last?.value;
      const next: Scoped = {
        items: own.length === 0 ? NO_ITEMS : previous && sameElements(previous.items, own) ? previous.items : own,
        scopedDirtyIds: ids.length === 0 ? NO_IDS : previous && sameElements(previous.scopedDirtyIds, ids) ? previous.scopedDirtyIds : ids,
      };
      const result = previous && previous.items === next.items && previous.scopedDirtyIds === next.scopedDirtyIds ? previous : next;
      memo.current = { version: s.mirror.version, scope, value: result };
      return result;
    },
    Object.is,
    NONE,
  );
  return active ? value : NONE;
}
