import type { EntityRecord } from '../../../core/coreTypes';
import type { ActiveFilter } from '../filters/ActiveFilter';
import type { FilterSpec } from '../filters/FilterSpec';

/** What the toolbar hands the filter builder it shows. */
export interface FilterBuilderSlotProps {
  filterSpecs: readonly FilterSpec[];
  activeFilters: readonly ActiveFilter[];
  onFilterChange: (filters: ActiveFilter[]) => void;
  /** The displayed rows. */
  data: readonly EntityRecord[];
  filterPresets?: readonly unknown[];
  onApplyFilterPreset?: (presetId: string) => void;
  currentFilterPresetId?: string | null;
}
