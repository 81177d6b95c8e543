// The filters tab: the list's filter presets as ordered filter fields with their default
// values, and applying the chosen preset's filters.
import { useCallback, useMemo } from 'react';
import type { ActiveFilter } from '../../tables/filters/ActiveFilter';
import type { FilterOperator } from '../../tables/filters/FILTER_OPERATORS';
import type { FilterSpec } from '../../tables/filters/FilterSpec';
import { filterContent } from '../../tables/filters/filterContent';
import type { FilterPresetItem } from '../../tables/filters/ListFilterContent';
import { viewPresets } from '../utils/viewPresets';
import { useDualListPresets } from './useDualListPresets';

export interface FiltersPanelOptions {
  entityName: string;
  allSpecs: readonly FilterSpec[];
  defaultFilterKeys?: readonly string[];
  onApplyFilters?: (filters: ActiveFilter[], specs: FilterSpec[], presetId: string) => void;
}

const keyOf = (item: FilterPresetItem) => item.key;

export function useFiltersPanel({ entityName, allSpecs, defaultFilterKeys, onApplyFilters }: FiltersPanelOptions) {
  const allItems = useMemo(() => allSpecs.map((s) => filterContent.itemFromSpec(s, entityName)), [allSpecs, entityName]);
  const defaultItems = useMemo(() => {
    if (defaultFilterKeys && defaultFilterKeys.length > 0)
      return defaultFilterKeys.flatMap((key) => allItems.filter((i) => i.key === key));
    return allItems.filter((i) => i.spec.visible !== false);
  }, [allItems, defaultFilterKeys]);
  const config = useMemo(
    () => ({
      storeName: 'userFilterPreferences',
      createDefaultContent: () => filterContent.serializeItems(defaultItems),
      getItemKey: keyOf,
      parseContent: (text: string) => filterContent.itemsFromContent(text, allSpecs, entityName),
      serializeContent: (items: readonly FilterPresetItem[]) => filterContent.serializeItems(items),
      contentToWrite: viewPresets.filterContentToWrite,
    }),
    [defaultItems, allSpecs, entityName],
  );
  const presets = useDualListPresets<FilterPresetItem>(config, entityName, allItems, defaultItems);
  const { isReadOnly, setActiveItems, savePending, activeItems, selectedPresetId } = presets;

  const updateSpecDefaultValue = useCallback(
    (key: string, value: unknown, operator?: FilterOperator, minValue?: unknown, maxValue?: unknown) => {
      if (isReadOnly) return;
      setActiveItems((items) =>
        items.map((i) =>
          i.key !== key
            ? i
            : { ...i, defaultValue: value, defaultMinValue: minValue, defaultMaxValue: maxValue, ...(operator ? { defaultOperator: operator } : {}) },
        ),
      );
    },
    [isReadOnly, setActiveItems],
  );
  const apply = useCallback(async () => {
    try {
      await savePending();
      onApplyFilters?.(filterContent.activeFromItems(activeItems), activeItems.map((i) => i.spec), selectedPresetId);
    } catch (error) {
      console.error('Error applying filters:', error);
    }
  }, [savePending, onApplyFilters, activeItems, selectedPresetId]);

  return { ...presets, updateSpecDefaultValue, apply };
}

export type FiltersPanelState = ReturnType<typeof useFiltersPanel>;
