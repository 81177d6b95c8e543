import { Filter } from 'lucide-react';
import type { ComponentType, ReactNode } from 'react';
import { tableText } from '../editing/tableText';
import { BANNER_CLASS } from './BANNER_CLASS';
import { FilterBuilder } from '../../filters/components/FilterBuilder';
import type { FilterBuilderSlotProps } from './FilterBuilderSlotProps';
import { ModeSwitch } from './ModeSwitch';
import { SectionTitle } from './SectionTitle';
import type { TableActionInputs } from './TableActionInputs';
import { TableActionButtons } from './TableActionButtons';
import type { TableMode } from '../selection/TableMode';

/** What the filter area reserves beside the action strip. */
const FILTER_RESERVE = 220;

// Made once: an element kept from render to render is not drawn again (lucide builds every
// icon's SVG anew at each render, and a list's toolbar renders several times as it opens).
const FILTER_ICON = <Filter size={14} className="shrink-0 text-base-content/60" />;

export interface TableToolbarProps {
  mode: TableMode;
  onModeChange: (mode: TableMode) => void;
  availableModes?: readonly TableMode[];
  sectionTitle?: string;
  sectionIcon?: ReactNode;
  /** The filter builder, shown when there are filter specifications and an `onFilterChange`. */
  filterBuilder?: ComponentType<FilterBuilderSlotProps>;
  filter?: Partial<FilterBuilderSlotProps>;
  actions: TableActionInputs;
}

/** The banner of row mode: mode switch, section title, filter builder and action strip. */
export function TableToolbar({ mode, onModeChange, availableModes, sectionTitle, sectionIcon, filterBuilder: Builder = FilterBuilder, filter, actions }: TableToolbarProps) {
  const showFilters = !!filter?.filterSpecs?.length && !!filter.onFilterChange;
  return (
    <div className={BANNER_CLASS} data-table-toolbar="">
      <ModeSwitch mode={mode} onModeChange={onModeChange} availableModes={availableModes} />
      <SectionTitle title={sectionTitle} icon={sectionIcon} />
      {showFilters ? (
        <div className="flex min-w-0 flex-1 items-center gap-1" data-banner-fill={FILTER_RESERVE} data-filter-area="">
          {FILTER_ICON}
          {Builder && (
            <Builder
              filterSpecs={filter.filterSpecs!}
              activeFilters={filter.activeFilters ?? []}
              onFilterChange={filter.onFilterChange!}
              data={filter.data ?? []}
              filterPresets={filter.filterPresets}
              onApplyFilterPreset={filter.onApplyFilterPreset}
              currentFilterPresetId={filter.currentFilterPresetId}
            />
          )}
        </div>
      ) : (
        <div className="min-w-0 flex-1" data-banner-fill="0" />
      )}
      <TableActionButtons copyTitle={tableText('rowSelection.buttons.copy')} {...actions} />
    </div>
  );
}
