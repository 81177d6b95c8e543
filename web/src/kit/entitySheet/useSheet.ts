import { useEffect, useMemo, useRef, useState } from 'react';
import type { EntityRecord } from '../../core/coreTypes';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { type EntityRelationsState, useEntityRelations } from '../../data/relations/useEntityRelations';
import { fieldConflicts } from '../../data/stores/fieldConflicts';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { askConflictChoice } from './sheetConflicts';
import { useSheetRelationPrefetch } from './useSheetRelationPrefetch';
import { useSheetTabTitleSync } from './useSheetTabTitleSync';
import { useEventCallback } from './useEventCallback';
import { useMarkedForDeletion } from './useMarkedForDeletion';

export interface UseSheetOptions {
  endpoint: string;
  id: string | null | undefined;
  /** Relation paths loaded with the record (all of them when absent). */
  relations?: readonly string[];
  /** Called after each save with the record as it was just before it. */
  onSaved?: (before: EntityRecord) => void;
}

export interface SheetState {
  /** The cached record, or an empty record while it is absent. */
  item: EntityRecord;
  save: () => Promise<void>;
  isSaving: boolean;
  isMarkedForDeletion: boolean;
  relations: EntityRelationsState;
}

const EMPTY_RECORD: EntityRecord = Object.freeze({}) as EntityRecord;

/**
 * The record a sheet shows and its save: the record is loaded with its relations, the
 * sheet's tab keeps the record's sheet title, and the parents its relation configuration
 * expands are asked for once it is there.
 */
export function useSheet({ endpoint, id, relations, onSaved }: UseSheetOptions): SheetState {
  const store = getStoreByName(endpoint);
  if (!store) throw new Error(`useSheet: store introuvable pour "${endpoint}"`);
  const record = useStoreItem(store, id);
  const isMarkedForDeletion = useMarkedForDeletion(store, id);
  // A record created here and never saved has nothing to load from the server.
  const createdHere = useMemo(() => (id ? store.isItemCreated(id) : false), [store, id]);
  const relationState = useEntityRelations(endpoint, id, { relations, skip: createdHere });
  useSheetTabTitleSync(endpoint, id, record);
  useSheetRelationPrefetch(endpoint, record, relationState.isLoading);

  const [isSaving, setSaving] = useState(false);
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  // A save asked while this sheet's save runs (a double click, Ctrl+S during the save) waits
  // for it and then saves what changed since, if anything: sent at once, it would send the
  // same new record a second time, which the server refuses although the first one was stored.
  const running = useRef<Promise<void> | null>(null);
  const again = useRef(false);
  const saveOnce = async () => {
    if (!id) return;
    const before = store.getById(id);
    if (!before) return;
    // Another user's values wait on fields the user changed too: the user says which to save.
    const conflicts = fieldConflicts.ofTree(endpoint, id);
    if (conflicts.length > 0) {
      const choice = await askConflictChoice(conflicts);
      if (choice === 'cancel') return;
      fieldConflicts.resolve(endpoint, id, choice);
    }
    try {
      // A refusal by validation resolves (its message shown by the store) and still counts as
      // a save here; a failed batch rejects after the store showed its error.
      await store.save(id);
      onSaved?.(before);
    } catch {
      // The store reported the failure; the record stays modified.
    } finally {
      // Saved records hold no other user's values any more: their marks go.
      if (conflicts.length > 0) fieldConflicts.changed();
    }
  };
  const pending = () => id !== null && id !== undefined && store.collectTreeChanges(id).length > 0;
  const save = useEventCallback((): Promise<void> => {
    if (running.current) {
      again.current = true;
      return running.current;
    }
    if (!id || !store.getById(id)) return Promise.resolve();
    setSaving(true);
    const run = (async () => {
      try {
        await saveOnce();
        while (again.current) {
          again.current = false;
          if (pending()) await saveOnce();
        }
      } finally {
        running.current = null;
        again.current = false;
        if (mounted.current) setSaving(false);
      }
    })();
    running.current = run;
    return run;
  });

  return { item: record ?? EMPTY_RECORD, save, isSaving, isMarkedForDeletion, relations: relationState };
}
