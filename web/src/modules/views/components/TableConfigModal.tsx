// The configuration of a list's views and filter presets, above the page. Both tabs stay
// mounted so edits in one survive a visit to the other. "Appliquer" saves the other tab's
// pending changes, then saves and applies this tab's; "Annuler", the close button, the
// backdrop and Escape revert every change not yet saved in both stores.
import { X } from 'lucide-react';
import { useState } from 'react';
import { createPortal } from 'react-dom';
import { MODAL_LAYER_CLASS } from '../../../kit/dialogs/MODAL_LAYER_CLASS';
import type { ActiveFilter } from '../../tables/filters/ActiveFilter';
import type { FilterSpec } from '../../tables/filters/FilterSpec';
import { useFiltersPanel } from '../hooks/useFiltersPanel';
import { useViewsPanel } from '../hooks/useViewsPanel';
import type { AppliedView } from '../state/AppliedView';
import type { ViewColumnDefinition } from '../state/ViewColumnItem';
import { FiltersTab } from './FiltersTab';
import { ViewsTab } from './ViewsTab';

export interface TableConfigModalProps {
  isOpen: boolean;
  /** The list type: the entity endpoint of the list. */
  entityName: string;
  /** Every column of the list with its `visible` flag in the default view. */
  allColumns: readonly ViewColumnDefinition[];
  onApplyView: (view: AppliedView) => void;
  showColoredOption?: boolean;
  showSidebarFiltersOption?: boolean;
  onClose: () => void;
  initialTab?: 'views' | 'filters';
  showFiltersTab?: boolean;
  filterSpecs?: readonly FilterSpec[];
  defaultFilterKeys?: readonly string[];
  onApplyFilters?: (filters: ActiveFilter[], specs: FilterSpec[], presetId: string) => void;
}

const NO_SPECS: readonly FilterSpec[] = [];

export function TableConfigModal(props: TableConfigModalProps) {
  if (!props.isOpen) return null;
  return <OpenModal {...props} />;
}

function OpenModal({
  entityName,
  allColumns,
  onApplyView,
  showColoredOption = false,
  showSidebarFiltersOption = false,
  onClose,
  initialTab = 'views',
  showFiltersTab = true,
  filterSpecs = NO_SPECS,
  defaultFilterKeys,
  onApplyFilters,
}: TableConfigModalProps) {
  const hasFiltersTab = showFiltersTab && filterSpecs.length > 0;
  const [tab, setTab] = useState<'views' | 'filters'>(hasFiltersTab ? initialTab : 'views');
  const views = useViewsPanel({ entityName, allColumns, onApplyView });
  const filters = useFiltersPanel({ entityName, allSpecs: filterSpecs, defaultFilterKeys, onApplyFilters });

  const apply = async () => {
    if (tab === 'views') {
      try {
        await filters.savePending();
      } catch (error) {
        console.error('Error applying view:', error);
        return;
      }
      await views.apply();
    } else {
      try {
        await views.savePending();
      } catch (error) {
        console.error('Error applying filters:', error);
        return;
      }
      await filters.apply();
    }
  };
  const cancel = () => {
    views.revertAll();
    filters.revertAll();
    onClose();
  };
  const tabButton = (id: 'views' | 'filters', label: string) => (
    <button type="button" role="tab" aria-selected={tab === id} className={`tab ${tab === id ? 'tab-active' : ''}`} onClick={() => setTab(id)}>
      {label}
    </button>
  );

  return createPortal(
    <div
      className={MODAL_LAYER_CLASS}
      style={{ background: 'rgba(0, 0, 0, 0.5)' }}
      data-testid="table-config-modal"
      onMouseDown={(e) => {
        if (e.target === e.currentTarget) cancel();
      }}
      onKeyDown={(e) => {
        if (e.key === 'Escape') {
          e.stopPropagation();
          cancel();
        }
      }}
    >
      <div role="dialog" aria-modal="true" aria-label="Configuration" className="flex flex-col rounded-box bg-base-100 shadow-xl" style={{ width: '95vw', maxWidth: '90rem', height: '80vh' }}>
        <div className="flex items-center gap-4 border-b border-base-300 px-4 py-2">
          <h2 className="text-lg font-bold">Configuration</h2>
          <div role="tablist" className="tabs tabs-bordered">
            {tabButton('views', 'Vues')}
            {hasFiltersTab && tabButton('filters', 'Filtres')}
          </div>
          <button type="button" className="btn btn-ghost btn-sm btn-square ml-auto" title="Fermer" onClick={cancel}>
            <X size={16} />
          </button>
        </div>
        <div className="min-h-0 flex-1 p-4">
          <div className="h-full" hidden={tab !== 'views'} data-tab="views">
            <ViewsTab entityName={entityName} panel={views} showColoredOption={showColoredOption} showSidebarFiltersOption={showSidebarFiltersOption} />
          </div>
          {hasFiltersTab && (
            <div className="h-full" hidden={tab !== 'filters'} data-tab="filters">
              {onApplyFilters && <FiltersTab panel={filters} />}
            </div>
          )}
        </div>
        <div className="flex justify-end gap-2 border-t border-base-300 px-4 py-2">
          <button type="button" className="btn btn-sm" onClick={cancel}>
            Annuler
          </button>
          <button type="button" className="btn btn-primary btn-sm" onClick={() => void apply()}>
            Appliquer
          </button>
        </div>
      </div>
    </div>,
    document.body,
  );
}
