// The planning views of the signed-in user over the generic preset manager: the built-in view
// first, the view selected in the configurator, and the view in force on the planning page.
import { useCallback, useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { useUserListPreferencesStore } from '../userConfig/state/useUserListPreferencesStore';
import { usePresetManager } from '../views/hooks/usePresetManager';
import { viewPresets } from '../views/utils/viewPresets';
import type { ViewPreset } from '../views/utils/viewPresetTypes';
import {
  defaultPlanningViewContent,
  PLANNING_LIST_TYPE,
  parsePlanningViewContent,
  planningViewInForce,
  type PlanningViewContent,
  serializePlanningViewContent,
} from './planningViewConfig';

export interface PlanningViewPreset {
  id: string;
  name: string;
  isDefault: boolean;
  isHardcoded: boolean;
  isDeleted: boolean;
  apiView?: EntityRecord;
}

const BUILT_IN = viewPresets.DEFAULT_PRESET_ID;

export function usePlanningViewPresets() {
  const { t } = useTranslation('planning');
  const manager = usePresetManager(
    {
      storeName: 'userListPreferences',
      createDefaultContent: () => serializePlanningViewContent(defaultPlanningViewContent()),
      newPresetName: () => t('configurator.newView'),
    },
    PLANNING_LIST_TYPE,
  );
  const records = useUserListPreferencesStore((s) => s.getByType(PLANNING_LIST_TYPE) as EntityRecord[]);
  const deletedIds = useUserListPreferencesStore((s) =>
    records.filter((r) => s.store.isItemDeleted(String(r.Id))).map((r) => String(r.Id)),
  );
  const builtInName = t('configurator.defaultViewName');

  const views = useMemo<PlanningViewPreset[]>(
    () =>
      manager.presets.map((p: ViewPreset) =>
        p.isHardcoded
          ? { id: p.id, name: builtInName, isDefault: p.isDefault, isHardcoded: true, isDeleted: false }
          : { id: p.id, name: p.name, isDefault: p.isDefault, isHardcoded: false, isDeleted: p.isDeleted, apiView: p.apiView },
      ),
    [manager.presets, builtInName],
  );

  // Content and deletion marks are read from the records, so the view in force follows them.
  const inForce = useMemo(
    () => planningViewInForce(records, deletedIds, manager.sessionSelectedId),
    [records, deletedIds, manager.sessionSelectedId],
  );

  const { selectedPresetId, getContent, updateContent, setSessionSelection, saveAllStore } = manager;
  const selectedViewContent = useMemo<PlanningViewContent>(() => {
    if (selectedPresetId === BUILT_IN) return defaultPlanningViewContent();
    const record = records.find((r) => String(r.Id) === selectedPresetId);
    const text = typeof record?.Content === 'string' ? record.Content : null;
    return parsePlanningViewContent(text) ?? defaultPlanningViewContent();
  }, [selectedPresetId, records]);

  const updateViewContent = useCallback(
    (viewId: string, content: PlanningViewContent) => {
      if (viewId === BUILT_IN) return;
      updateContent(viewId, serializePlanningViewContent(content));
    },
    [updateContent],
  );

  const apply = useCallback(
    async (content: PlanningViewContent) => {
      if (selectedPresetId !== BUILT_IN && getContent(selectedPresetId) !== null)
        updateContent(selectedPresetId, serializePlanningViewContent(content));
      setSessionSelection(selectedPresetId);
      await saveAllStore();
    },
    [selectedPresetId, getContent, updateContent, setSessionSelection, saveAllStore],
  );

  return {
    views,
    selectedViewId: selectedPresetId,
    selectView: manager.setSelectedPresetId,
    isReadOnly: manager.isReadOnly,
    viewInForceId: inForce.viewId,
    viewContent: inForce.content,
    generalSettings: inForce.content.general,
    eventFields: inForce.content.eventFields,
    infoFields: inForce.content.infoFields,
    selectedViewContent,
    createView: manager.createPreset,
    deleteView: manager.deletePreset,
    undoDeleteView: manager.undoDeletePreset,
    renameView: manager.renamePreset,
    toggleFavorite: manager.toggleFavorite,
    updateViewContent,
    apply,
    revertAll: manager.revertAll,
  };
}

/** The name the planning configurator knows the hook by. */
export const usePlanningViewConfigurator = usePlanningViewPresets;
