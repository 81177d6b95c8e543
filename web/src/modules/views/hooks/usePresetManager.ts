// The presets of one list kept in a preference store: the built-in, read-only default first,
// then the user's records of the list type; the one being edited, and the local changes
// (create, rename, favourite, content, deletion and its undoing) that stay pending until the
// store is saved or reverted. The preset rules themselves are the core's.
import { useCallback, useMemo, useState } from 'react';
import type { EntityRecord } from '../../../core/coreTypes';
import type { SaveOutcome } from '../../../data/plans/SaveOutcome';
import { PREFERENCE_STORES } from '../state/preferenceStores';
import { viewPresets } from '../utils/viewPresets';
import type { ViewPreset } from '../utils/viewPresetTypes';

export interface PresetManagerOptions {
  /** "userListPreferences" or "userFilterPreferences". */
  storeName: string;
  /** The content of a new preset. */
  createDefaultContent: () => string;
  /** The name of a new preset from the number of stored presets, instead of "Nouveau (n)". */
  newPresetName?: (count: number) => string;
}

export interface PresetManager {
  presets: ViewPreset[];
  selectedPresetId: string;
  setSelectedPresetId: (id: string) => void;
  currentPreset: ViewPreset | undefined;
  isReadOnly: boolean;
  sessionSelectedId: string | null;
  setSessionSelection: (id: string | null) => void;
  getContent: (id: string) => string | null;
  updateContent: (id: string, text: string) => void;
  createPreset: () => { id: string; name: string };
  deletePreset: (id: string) => void;
  undoDeletePreset: (id: string) => void;
  toggleFavorite: (id: string) => void;
  renamePreset: (id: string, name: string) => void;
  saveAllStore: () => Promise<SaveOutcome>;
  revertAll: () => void;
}

export function usePresetManager(options: PresetManagerOptions, listType: string): PresetManager {
  const entry = (PREFERENCE_STORES as Record<string, (typeof PREFERENCE_STORES)[keyof typeof PREFERENCE_STORES] | undefined>)[options.storeName];
  if (!entry) throw new Error(`usePresetManager: store introuvable pour "${options.storeName}"`);
  const { kind, hook } = entry;
  const records = hook((s) => s.getByType(listType) as EntityRecord[]);
  const deletedIds = hook((s) => records.filter((r) => s.store.isItemDeleted(String(r.Id))).map((r) => String(r.Id)));
  const sessionSelectedId = hook((s) => s.getSelectedId(listType));
  const presets = useMemo(() => viewPresets.listPresets(kind, records, listType, deletedIds), [kind, records, listType, deletedIds]);
  const [selectedPresetId, setSelectedPresetId] = useState<string>(() => sessionSelectedId ?? viewPresets.DEFAULT_PRESET_ID);
  const currentPreset = presets.find((p) => p.id === selectedPresetId);
  const isReadOnly = currentPreset === undefined || currentPreset.isHardcoded;

  const state = hook.getState;
  const isStored = useCallback((id: string) => id !== viewPresets.DEFAULT_PRESET_ID && records.some((r) => String(r.Id) === id), [records]);

  const setSessionSelection = useCallback(
    (id: string | null) => (id === null ? state().clearSelectedId(listType) : state().setSelectedId(listType, id)),
    [state, listType],
  );
  const getContent = useCallback((id: string) => {
    const content = state().store.getById(id)?.Content;
    return typeof content === 'string' ? content : null;
  }, [state]);
  const updateContent = useCallback((id: string, text: string) => {
    if (isStored(id)) state().store.updateItemLocally(id, { Content: text });
  }, [state, isStored]);
  const { createDefaultContent, newPresetName } = options;
  const createPreset = useCallback(() => {
    const own = state().getByType(listType);
    const name = newPresetName ? newPresetName(own.length) : viewPresets.newPresetName(kind, own, listType);
    const id = state().createLocally(listType, name, createDefaultContent());
    setSelectedPresetId(id);
    return { id, name };
  }, [state, listType, kind, createDefaultContent, newPresetName]);
  const deletePreset = useCallback((id: string) => {
    if (!isStored(id)) return;
    state().store.markForDeletion(id);
    setSelectedPresetId((selected) => (selected === id ? viewPresets.DEFAULT_PRESET_ID : selected));
  }, [state, isStored]);
  const undoDeletePreset = useCallback((id: string) => {
    if (isStored(id)) state().store.unmarkForDeletion(id);
  }, [state, isStored]);
  const toggleFavorite = useCallback((id: string) => {
    const updates = viewPresets.toggleFavoriteUpdates(kind, state().getByType(listType), listType, id);
    if (updates.length > 0) state().store.updateItemsLocally(updates);
  }, [state, kind, listType]);
  const renamePreset = useCallback((id: string, name: string) => {
    const update = viewPresets.renameUpdate(kind, state().getByType(listType), id, name);
    if (update) state().store.updateItemLocally(update.id, update.updates);
  }, [state, kind, listType]);
  const saveAllStore = useCallback(() => state().saveAll(), [state]);
  const revertAll = useCallback(() => state().store.revertAllItems(), [state]);

  return {
    presets,
    selectedPresetId,
    setSelectedPresetId,
    currentPreset,
    isReadOnly,
    sessionSelectedId,
    setSessionSelection,
    getContent,
    updateContent,
    createPreset,
    deletePreset,
    undoDeletePreset,
    toggleFavorite,
    renamePreset,
    saveAllStore,
    revertAll,
  };
}
