// Editors the filters tab borrows from the filter screens once they are registered: the
// filter builder shown above the preset, and the default value editor of a filter field by
// type. Until then the tab offers its own plain editors for text and yes/no fields.
import type { ComponentType } from 'react';
import type { ActiveFilter } from '../../tables/filters/ActiveFilter';
import type { FilterOperator } from '../../tables/filters/FILTER_OPERATORS';
import type { FilterSpec } from '../../tables/filters/FilterSpec';
import type { FilterPresetItem } from '../../tables/filters/ListFilterContent';

export interface TabFilterBuilderProps {
  filterSpecs: readonly FilterSpec[];
  activeFilters: readonly ActiveFilter[];
  onFilterChange: (filters: ActiveFilter[]) => void;
}

export interface FilterDefaultValueEditorProps {
  item: FilterPresetItem;
  onChange: (value: unknown, operator?: FilterOperator, minValue?: unknown, maxValue?: unknown) => void;
}

export const viewSlots: {
  FilterBuilder?: ComponentType<TabFilterBuilderProps>;
  FilterDefaultValueEditor?: ComponentType<FilterDefaultValueEditorProps>;
} = {};
