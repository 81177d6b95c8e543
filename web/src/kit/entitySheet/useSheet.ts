import { useEffect, useMemo, useRef, useState } from 'react';
import type { EntityRecord } from '../../core/coreTypes';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { type EntityRelationsState, useEntityRelations } from '../../data/relations/useEntityRelations';
import { getStoreByName } from '../../data/stores/storeRegistry';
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

  const save = useEventCallback(async () => {
    if (!id) return;
    const before = store.getById(id);
    if (!before) return;
    setSaving(true);
    try {
      // A refusal by validation resolves (its message shown by the store) and still counts as
      // a save here; a failed batch rejects after the store showed its error.
      await store.save(id);
      onSaved?.(before);
    } catch {
      // The store reported the failure; the record stays modified.
    } finally {
      if (mounted.current) setSaving(false);
    }
  });

  return { item: record ?? EMPTY_RECORD, save, isSaving, isMarkedForDeletion, relations: relationState };
}
