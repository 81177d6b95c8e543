// A preset edited as an ordered selection of items: the selection is loaded from the preset's
// content when another preset is chosen, and written back into it (when it differs) before
// the choice moves, a preset is created or the store is saved. Content that could not be read
// shows the defaults, and is written over only once the user edited that selection.
import { useCallback, useRef, useState } from 'react';
import { type DualListMoves, useDualListItems } from './useDualListItems';
import { type PresetManager, type PresetManagerOptions, usePresetManager } from './usePresetManager';
import type { SaveOutcome } from '../../../data/plans/SaveOutcome';

export interface DualListPresetsConfig<T> extends PresetManagerOptions {
  parseContent: (text: string, allItems: readonly T[]) => T[];
  serializeContent: (activeItems: readonly T[], presetId: string) => string;
  getItemKey: (item: T) => string;
  /** The text to write for the selection, or null to leave the stored content as it is. */
  contentToWrite: (stored: string, serialized: string, userEdited: boolean) => string | null;
}

export interface DualListPresets<T> extends Omit<PresetManager, 'createPreset'>, DualListMoves {
  activeItems: T[];
  availableItems: T[];
  selectPreset: (id: string) => void;
  createPreset: () => { id: string; name: string };
  saveCurrentPresetContent: () => void;
  saveAll: () => Promise<SaveOutcome>;
  savePending: () => Promise<void>;
  getContentAsJson: () => string;
  setActiveItems: (update: T[] | ((active: T[]) => T[])) => void;
}

export function useDualListPresets<T>(
  config: DualListPresetsConfig<T>,
  listType: string,
  allItems: readonly T[],
  defaultActiveItems: readonly T[],
): DualListPresets<T> {
  const manager = usePresetManager(config, listType);
  const { currentPreset, selectedPresetId, getContent, updateContent } = manager;
  const storedPreset = currentPreset !== undefined && !currentPreset.isHardcoded;

  const loadFor = (): T[] => {
    if (!storedPreset) return [...defaultActiveItems];
    const text = getContent(selectedPresetId);
    return text ? config.parseContent(text, allItems) : [...defaultActiveItems];
  };
  // A revert bumps the revision: the selection is read again from the reverted store.
  const [revision, setRevision] = useState(0);
  const loadKey = `${selectedPresetId}|${storedPreset}|${revision}`;
  const [loaded, setLoaded] = useState(() => ({ key: loadKey, items: loadFor(), edited: false }));
  let current = loaded;
  if (loaded.key !== loadKey) {
    current = { key: loadKey, items: loadFor(), edited: false };
    setLoaded(current);
  }
  // The latest selection, for writes made in the same event as the edits before them.
  const latest = useRef(current);
  latest.current = current;

  const setActiveItems = useCallback((update: T[] | ((active: T[]) => T[])) => {
    const base = latest.current;
    const items = typeof update === 'function' ? update(base.items) : update;
    if (items === base.items) return;
    const next = { key: base.key, items, edited: true };
    latest.current = next;
    setLoaded(next);
  }, []);

  const { getItemKey, serializeContent, contentToWrite } = config;
  const saveCurrentPresetContent = useCallback(() => {
    const { items, edited } = latest.current;
    if (!storedPreset || currentPreset?.isDeleted) return;
    const stored = getContent(selectedPresetId) ?? '';
    const text = contentToWrite(stored, serializeContent(items, selectedPresetId), edited);
    if (text !== null) updateContent(selectedPresetId, text);
  }, [storedPreset, currentPreset, selectedPresetId, getContent, updateContent, serializeContent, contentToWrite]);

  const { setSelectedPresetId, createPreset: create, saveAllStore, revertAll: revertStore } = manager;
  const revertAll = useCallback(() => {
    revertStore();
    setRevision((r) => r + 1);
  }, [revertStore]);
  const selectPreset = useCallback((id: string) => {
    saveCurrentPresetContent();
    setSelectedPresetId(id);
  }, [saveCurrentPresetContent, setSelectedPresetId]);
  const createPreset = useCallback(() => {
    saveCurrentPresetContent();
    return create();
  }, [saveCurrentPresetContent, create]);
  const saveAll = useCallback(async () => {
    saveCurrentPresetContent();
    return saveAllStore();
  }, [saveCurrentPresetContent, saveAllStore]);
  /** The same save, failing with the store's message when it did not go through. */
  const savePending = useCallback(async () => {
    const outcome = await saveAll();
    if (!outcome.ok) throw new Error(outcome.message);
  }, [saveAll]);
  const getContentAsJson = useCallback(() => serializeContent(latest.current.items, selectedPresetId), [serializeContent, selectedPresetId]);

  const moves = useDualListItems({ allItems, setActiveItems, getItemKey, isReadOnly: manager.isReadOnly });
  const activeKeys = new Set(current.items.map(getItemKey));
  const availableItems = allItems.filter((i) => !activeKeys.has(getItemKey(i)));

  return {
    ...manager,
    ...moves,
    activeItems: current.items,
    availableItems,
    selectPreset,
    createPreset,
    saveCurrentPresetContent,
    saveAll,
    savePending,
    revertAll,
    getContentAsJson,
    setActiveItems,
  };
}
