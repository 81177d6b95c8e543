// The side panel of a list's filters: one editor per filter field, each editing its filter in place.
import { Filter, RotateCcw } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { SidebarPanel } from '../../../kit/cards/SidebarPanel';
import type { ActiveFilter } from '../../tables/filters/ActiveFilter';
import type { FilterSpec } from '../../tables/filters/FilterSpec';
import { commitSidebarFilter, type FilterPatch } from '../utils/commitSidebarFilter';
import { FilterFieldEditor } from './FilterFieldEditor';

export interface FilterSidebarProps {
  filterSpecs: readonly FilterSpec[];
  activeFilters: readonly ActiveFilter[];
  onFilterChange: (filters: ActiveFilter[]) => void;
  isCollapsed: boolean;
  onToggleCollapse: () => void;
  className?: string;
}

export function FilterSidebar({ filterSpecs, activeFilters, onFilterChange, isCollapsed, onToggleCollapse, className }: FilterSidebarProps) {
  const { t } = useTranslation('genericTable');
  const onCommit = (spec: FilterSpec, patch?: FilterPatch) => {
    const next = commitSidebarFilter(activeFilters, spec, patch);
    if (next) onFilterChange(next);
  };
  return (
    <SidebarPanel
      isCollapsed={isCollapsed}
      onToggleCollapse={onToggleCollapse}
      title={t('filter.sidebarTitle')}
      tabs={[{ key: 'filters', label: t('filter.sidebarTitle'), icon: <Filter size={14} /> }]}
      activeTab="filters"
      className={className}
    >
      <div className="flex h-full min-h-0 flex-col gap-2" data-filter-sidebar="">
        <button type="button" className="btn btn-sm btn-outline w-full" disabled={activeFilters.length === 0} onClick={() => onFilterChange([])}>
          <RotateCcw size={14} />
          {t('filter.reset')}
        </button>
        <div className="flex min-h-0 flex-1 flex-col gap-2 overflow-y-auto">
          {filterSpecs.map((spec) => (
            <FilterFieldEditor key={spec.key} spec={spec} filter={activeFilters.find((f) => f.spec.key === spec.key)} onCommit={onCommit} />
          ))}
        </div>
      </div>
    </SidebarPanel>
  );
}
