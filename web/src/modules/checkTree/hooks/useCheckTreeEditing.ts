// What the checks tree's table edits: only checks change. A row marked for deletion marks the
// checks under it (and its values, by the deletion rule); a check dropped onto a category takes
// that category's scope and category. Saving saves the check store (the values with their
// check) and forgets the rows added during the visit.
import { useCallback, useMemo } from 'react';
import { useDeletedIds } from '../../../data/hooks/useDeletedIds';
import { useStoreVersion } from '../../../data/hooks/useStoreVersion';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import type { CheckTreeDisplay } from './useCheckTreeDisplay';
import type { CheckTreeEntity } from '../utils/CheckTreeEntity';
import { categoryKeyOf, type CheckTreeNode } from '../utils/CheckTreeNode';

export interface CheckTreeEditing {
  onUpdateItem(key: string, changes: Record<string, unknown>): void;
  onUpdateItemsBatch(updates: { id: string; updates: Record<string, unknown> }[]): void;
  onMarkForDeletion(key: string): void;
  onUnmarkForDeletion(key: string): void;
  isMarkedForDeletion(key: string): boolean;
  isCreatedItem(key: string): boolean;
  isCellModified(key: string, column: string): boolean;
  dirtyIds: string[];
  save(): Promise<unknown>;
  revertAll(): void;
  /** The ids of the checks under a row (the check itself for a check row). */
  checksUnder(key: string): string[];
}

export function useCheckTreeEditing(entity: CheckTreeEntity, nodes: readonly CheckTreeNode[], display: CheckTreeDisplay): CheckTreeEditing {
  const store = getStoreByName(entity.checkStore)!;
  const version = useStoreVersion(store);
  const deleted = useDeletedIds(store);
  const byId = useMemo(() => new Map(nodes.map((n) => [n.Id, n])), [nodes]);
  const under = useMemo(() => {
    const out = new Map<string, string[]>();
    for (const n of nodes) {
      if (n.Type !== 'check') continue;
      out.set(n.Id, [n.Id]);
      for (const parent of [n.ParentId, n.ScopeId]) {
        if (parent === null || parent === n.Id) continue;
        const list = out.get(parent) ?? [];
        if (!list.includes(n.Id)) list.push(n.Id);
        out.set(parent, list);
      }
    }
    return out;
  }, [nodes]);
  const checksUnder = useCallback((key: string) => under.get(key) ?? [], [under]);

  const onUpdateItem = useCallback(
    (key: string, changes: Record<string, unknown>) => {
      const node = byId.get(key);
      if (!node || node.Type !== 'check') return;
      const updates: Record<string, unknown> = {};
      if ('Label' in changes) updates.Label = changes.Label ?? '';
      if ('Position' in changes && changes.Position !== node.Position) updates.Position = changes.Position;
      if ('ParentId' in changes && changes.ParentId !== node.ParentId) {
        const target = byId.get(String(changes.ParentId));
        if (target?.Type !== 'category') return;
        updates[entity.scopeField] = target.ScopeId;
        updates.DeviceCategoryId = target.DeviceCategoryId;
      }
      if (Object.keys(updates).length > 0) store.updateItemLocally(key, updates);
    },
    [byId, entity.scopeField, store],
  );
  const onUpdateItemsBatch = useCallback((updates: { id: string; updates: Record<string, unknown> }[]) => {
    for (const u of updates) onUpdateItem(u.id, u.updates);
  }, [onUpdateItem]);

  const hide = useCallback(
    (node: CheckTreeNode) => {
      if (node.Type === 'family') display.hideScope(node.Id);
      else if (node.Type === 'category') display.hideCategory(node.ScopeId, categoryKeyOf(node.DeviceCategoryId));
    },
    [display],
  );
  const onMarkForDeletion = useCallback(
    (key: string) => {
      const node = byId.get(key);
      if (!node) return;
      const ids = checksUnder(key);
      if (ids.length > 0) store.markItemsForDeletion(ids);
      hide(node);
    },
    [byId, checksUnder, store, hide],
  );
  const onUnmarkForDeletion = useCallback((key: string) => store.unmarkItemsForDeletion(checksUnder(key)), [checksUnder, store]);
  const isMarkedForDeletion = useCallback(
    (key: string) => {
      const ids = checksUnder(key);
      return ids.length > 0 && ids.every((id) => deleted.includes(id));
    },
    [checksUnder, deleted],
  );
  const isCreatedItem = useCallback(
    (key: string) => {
      const node = byId.get(key);
      if (!node) return false;
      if (node.Type === 'check') return store.isItemCreated(key);
      const added = node.Type === 'family' ? display.isAddedScope(node.Id) : display.isAddedCategory(node.ScopeId, categoryKeyOf(node.DeviceCategoryId));
      return added && checksUnder(key).every((id) => store.isItemCreated(id));
    },
    // The store's version: creations change what counts as created.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [byId, display, checksUnder, store, version],
  );
  const isCellModified = useCallback(
    (key: string, column: string) => byId.get(key)?.Type === 'check' && !store.isItemCreated(key) && store.isFieldModified(key, column),
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [byId, store, version],
  );
  const dirtyIds = useMemo(() => {
    const out = new Set<string>();
    for (const n of nodes) {
      if (n.Type === 'check') {
        if (store.isItemCreated(n.Id) || store.isItemModified(n.Id) || deleted.includes(n.Id)) {
          out.add(n.Id);
          if (n.ParentId) out.add(n.ParentId);
          out.add(n.ScopeId);
        }
      } else if (isCreatedItem(n.Id)) out.add(n.Id);
    }
    return [...out];
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [nodes, deleted, isCreatedItem, store, version]);

  const save = useCallback(async () => {
    const outcome = await store.saveAll();
    if (outcome.ok) display.reset();
    return outcome;
  }, [store, display]);
  const revertAll = useCallback(() => {
    store.revertAllItems();
    display.reset();
  }, [store, display]);

  return { onUpdateItem, onUpdateItemsBatch, onMarkForDeletion, onUnmarkForDeletion, isMarkedForDeletion, isCreatedItem, isCellModified, dirtyIds, save, revertAll, checksUnder };
}
