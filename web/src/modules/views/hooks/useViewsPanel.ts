// The views tab: the list's saved views as presets of visible columns (with their widths and
// the one sort), each view's filter preset and display flags, and applying the chosen view.
import { useCallback, useMemo } from 'react';
import { tableConfigService } from '../../tables/config/tableConfigService';
import type { AppliedView } from '../state/AppliedView';
import type { ViewColumnDefinition, ViewColumnItem } from '../state/ViewColumnItem';
import { useUserFilterPreferencesStore } from '../../userConfig/state/useUserFilterPreferencesStore';
import { useUserListPreferencesStore } from '../../userConfig/state/useUserListPreferencesStore';
import { viewPresets } from '../utils/viewPresets';
import type { ViewColumn, ViewState } from '../utils/viewPresetTypes';
import { useDualListPresets } from './useDualListPresets';

export interface ViewsPanelOptions<C extends ViewColumnDefinition> {
  entityName: string;
  allColumns: readonly C[];
  onApplyView: (view: AppliedView) => void;
}

type FlagName = 'isCompact' | 'isColored' | 'sidebarFilters' | 'showLocks';
const FLAG_NAMES: readonly FlagName[] = ['isCompact', 'isColored', 'sidebarFilters', 'showLocks'];
const NO_FLAGS: Pick<ViewState, FlagName> = { isCompact: false, isColored: false, sidebarFilters: false, showLocks: false };

const keyOf = (item: ViewColumnItem) => item.key;
const toViewColumn = (item: ViewColumnItem): ViewColumn => ({ key: item.key, width: item.currentWidth, sortDirection: item.sortDirection });

function viewRecord(id: string) {
  return useUserListPreferencesStore.getState().store.getById(id);
}

function storedState(id: string): ViewState | null {
  const content = viewRecord(id)?.Content;
  return viewPresets.parseViewContent(typeof content === 'string' ? content : null);
}

function flagsOf(state: ViewState | null): Pick<ViewState, FlagName> {
  return state ? { isCompact: state.isCompact, isColored: state.isColored, sidebarFilters: state.sidebarFilters, showLocks: state.showLocks } : NO_FLAGS;
}

export function useViewsPanel<C extends ViewColumnDefinition>({ entityName, allColumns, onApplyView }: ViewsPanelOptions<C>) {
  const offered = useMemo(() => allColumns.filter((c) => !c.excluded), [allColumns]);
  const itemOf = useCallback(
    (column: C, stored?: ViewColumn): ViewColumnItem<C> => ({
      key: column.key,
      label: tableConfigService.getColumnHeaderLabel(entityName, column.key, column.alias),
      columnConfig: column,
      currentWidth: stored?.width,
      defaultWidth: column.width,
      sortDirection: stored?.sortDirection,
      isSortable: true,
    }),
    [entityName],
  );
  const allItems = useMemo(() => offered.map((c) => itemOf(c)), [offered, itemOf]);
  const defaultItems = useMemo(
    () => offered.filter((c) => c.visible).map((c) => itemOf(c, { key: c.key, width: undefined, sortDirection: c.sortDirection })),
    [offered, itemOf],
  );
  const defaultContent = useCallback(() => viewPresets.serializeViewContent(defaultItems.map(toViewColumn), false, false, false, false), [defaultItems]);

  const config = useMemo(
    () => ({
      storeName: 'userListPreferences',
      createDefaultContent: defaultContent,
      getItemKey: keyOf,
      parseContent: (text: string): ViewColumnItem<C>[] => {
        const state = viewPresets.parseViewContent(text);
        if (!state) return [...defaultItems];
        const byKey = new Map(offered.map((c) => [c.key, c]));
        const storedByKey = new Map(state.columns.map((c) => [c.key, c]));
        return viewPresets
          .mergeViewColumns(state.columns, allColumns.map((c) => ({ key: c.key })))
          .filter((m) => m.visible && byKey.has(m.key))
          .map((m) => itemOf(byKey.get(m.key)!, storedByKey.get(m.key)));
      },
      serializeContent: (items: readonly ViewColumnItem<C>[], presetId: string) => {
        const flags = flagsOf(storedState(presetId));
        return viewPresets.serializeViewContent(items.map(toViewColumn), flags.isCompact, flags.isColored, flags.sidebarFilters, flags.showLocks);
      },
      contentToWrite: viewPresets.viewContentToWrite,
    }),
    [defaultContent, defaultItems, offered, allColumns, itemOf],
  );
  const presets = useDualListPresets<ViewColumnItem<C>>(config, entityName, allItems, defaultItems);
  const { presets: list, isReadOnly, setActiveItems, activeItems, availableItems, currentPreset } = presets;

  const associations = useMemo(() => {
    const filter: Record<string, string> = {};
    const flags: Record<FlagName, Record<string, boolean>> = { isCompact: {}, isColored: {}, sidebarFilters: {}, showLocks: {} };
    for (const p of list) {
      if (p.isHardcoded) continue;
      if (p.filterPreferencesId) filter[p.id] = p.filterPreferencesId;
      for (const name of FLAG_NAMES) if (p[name]) flags[name][p.id] = true;
    }
    return { filter, ...flags };
  }, [list]);

  const filterRecords = useUserFilterPreferencesStore((s) => s.getByType(entityName).map((r) => ({ id: String(r.Id), name: String(r.Name ?? '') })));

  const isEditableView = useCallback((id: string) => id !== viewPresets.DEFAULT_PRESET_ID && viewRecord(id) !== undefined, []);
  const setFilterPreferencesId = useCallback(
    (viewId: string, filterId: string | null) => {
      if (isEditableView(viewId)) useUserListPreferencesStore.getState().store.updateItemLocally(viewId, { FilterPreferencesId: filterId || null });
    },
    [isEditableView],
  );
  const setFlag = useCallback(
    (name: FlagName) => (viewId: string, value: boolean) => {
      if (!isEditableView(viewId)) return;
      const state = storedState(viewId);
      const columns = state ? state.columns : defaultItems.map(toViewColumn);
      const flags = { ...flagsOf(state), [name]: value };
      const text = viewPresets.serializeViewContent(columns, flags.isCompact, flags.isColored, flags.sidebarFilters, flags.showLocks);
      useUserListPreferencesStore.getState().store.updateItemLocally(viewId, { Content: text });
    },
    [isEditableView, defaultItems],
  );

  const updateColumnWidth = useCallback(
    (key: string, width: number | undefined) => {
      if (isReadOnly) return;
      setActiveItems((items) => items.map((i) => (i.key === key ? { ...i, currentWidth: width } : i)));
    },
    [isReadOnly, setActiveItems],
  );
  const updateColumnSort = useCallback(
    (key: string, direction: 'ASC' | 'DESC') => {
      if (isReadOnly) return;
      setActiveItems((items) => {
        const sorted = viewPresets.withColumnSort(items.map(toViewColumn), key, direction);
        return items.map((i, n) => ({ ...i, sortDirection: sorted[n]?.sortDirection }));
      });
    },
    [isReadOnly, setActiveItems],
  );
  const getDefaultWidth = useCallback((key: string) => offered.find((c) => c.key === key)?.width, [offered]);
  const groupedAvailableColumns = useMemo(() => viewPresets.splitRelationalColumns(availableItems), [availableItems]);

  const { savePending, selectedPresetId } = presets;
  const apply = useCallback(async () => {
    try {
      await savePending();
      const builtIn = currentPreset === undefined || currentPreset.isHardcoded;
      const flags = builtIn ? NO_FLAGS : flagsOf(storedState(selectedPresetId));
      onApplyView({
        columns: activeItems.map(toViewColumn),
        viewId: builtIn ? viewPresets.DEFAULT_PRESET_ID : selectedPresetId,
        presetId: builtIn ? null : (associations.filter[selectedPresetId] ?? null),
        ...flags,
      });
    } catch (error) {
      console.error('Error applying view:', error);
    }
  }, [savePending, currentPreset, selectedPresetId, activeItems, associations, onApplyView]);

  return {
    ...presets,
    associations,
    availableFilterPresets: filterRecords,
    setFilterPreferencesId,
    setIsCompact: setFlag('isCompact'),
    setIsColored: setFlag('isColored'),
    setSidebarFilters: setFlag('sidebarFilters'),
    setShowLocks: setFlag('showLocks'),
    updateColumnWidth,
    updateColumnSort,
    getDefaultWidth,
    groupedAvailableColumns,
    apply,
  };
}

export type ViewsPanelState = ReturnType<typeof useViewsPanel>;
