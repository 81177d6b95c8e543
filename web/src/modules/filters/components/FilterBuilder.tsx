// The filter bar above a table: active filters as chips, a new one composed field → operator →
// value in a drop-down, the user's filter presets and a clear button. It only computes the new
// list of active filters; applying it is the list's work.
import { Bookmark, Check, Eraser, X } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { FilterBuilderSlotProps } from '../../tables/toolbar/FilterBuilderSlotProps';
import type { FilterOperator } from '../../tables/filters/FILTER_OPERATORS';
import { FILTER_TYPES } from '../../tables/filters/FILTER_TYPES';
import { filterContent } from '../../tables/filters/filterContent';
import { isSignOperator } from '../../tables/filters/isSignOperator';
import { useFilterBuilder } from '../hooks/useFilterBuilder';
import { FilterChip } from './FilterChip';
import { FilterStepPanel } from './FilterStepPanel';

interface FilterPreset {
  id: string;
  name: string;
}

/**
 * The operator of the filter being composed: a comparison shows as its sign, a word operator
 * ("Period") as its label in the page's language.
 */
function operatorCaption(operator: FilterOperator | null | undefined): string {
  if (!operator) return '';
  return isSignOperator(operator) ? operator : filterContent.operatorLabel(operator);
}

function presetsOf(list: readonly unknown[] | undefined): FilterPreset[] {
  return (list ?? []).filter((p): p is FilterPreset => !!p && typeof (p as FilterPreset).id === 'string').map((p) => ({ id: p.id, name: String(p.name ?? p.id) }));
}

export function FilterBuilder({ filterSpecs, activeFilters, onFilterChange, data, filterPresets, onApplyFilterPreset, currentFilterPresetId }: FilterBuilderSlotProps) {
  const { t } = useTranslation('genericTable');
  const builder = useFilterBuilder({ filterSpecs, activeFilters, onFilterChange, data });
  const [presetsOpen, setPresetsOpen] = useState(false);
  const box = useRef<HTMLDivElement>(null);
  const input = useRef<HTMLInputElement>(null);
  const { isOpen, setIsOpen, currentStep, selectedSpec, editingFilterId } = builder;
  const presets = presetsOf(filterPresets);

  useEffect(() => {
    if (!isOpen && !presetsOpen) return;
    const away = (event: MouseEvent) => {
      if (box.current && event.target instanceof Node && !box.current.contains(event.target)) {
        setIsOpen(false);
        setPresetsOpen(false);
      }
    };
    document.addEventListener('mousedown', away, true);
    return () => document.removeEventListener('mousedown', away, true);
  }, [isOpen, presetsOpen, setIsOpen]);

  useEffect(() => {
    if (isOpen) setPresetsOpen(false);
  }, [isOpen]);

  const typedValue = currentStep === 'value' && (selectedSpec?.type === FILTER_TYPES.TEXT || selectedSpec?.type === FILTER_TYPES.NUMBER);
  useEffect(() => {
    if (typedValue) input.current?.focus();
  }, [typedValue, selectedSpec]);

  const composing = selectedSpec !== null;
  const showOperator = composing && currentStep !== 'field' && (selectedSpec.type === FILTER_TYPES.NUMBER || selectedSpec.type === FILTER_TYPES.DATE);
  const editing = editingFilterId !== null;

  const composedChip = composing && (
    <span className={`flex items-center gap-0.5 ${editing ? '' : ''}`} data-filter-composing="">
      <button type="button" className={`badge ${editing ? 'badge-warning' : 'badge-outline'}`} title={editing ? t('filter.changeField') : undefined} onClick={builder.backToField}>
        {filterContent.specLabel(selectedSpec)}
      </button>
      {showOperator && (
        <button type="button" className={`badge ${editing ? 'badge-warning' : 'badge-outline'}`} title={editing ? t('filter.changeOperator') : undefined} onClick={builder.backToOperator}>
          {operatorCaption(builder.selectedOperator)}
        </button>
      )}
      {editing ? (
        <button type="button" className="badge badge-warning" title={t('filter.remove')} aria-label={t('filter.remove')} onClick={() => builder.removeFilter(editingFilterId)}>
          <X size={12} />
        </button>
      ) : (
        <button type="button" className="badge badge-ghost" title={t('filter.cancelCurrent')} aria-label={t('filter.cancelCurrent')} onClick={builder.resetFilter}>
          <X size={12} />
        </button>
      )}
    </span>
  );

  return (
    <div ref={box} className="relative flex min-w-0 flex-1 flex-wrap items-center gap-1" data-filter-builder="">
      {activeFilters.map((filter) =>
        filter.id === editingFilterId ? <span key={filter.id}>{composedChip}</span> : <FilterChip key={filter.id} filter={filter} onEdit={builder.editFilter} onRemove={builder.removeFilter} />,
      )}
      {!editing && composedChip}
      <input
        ref={input}
        className="input input-xs min-w-32 flex-1 border-none focus:outline-none"
        placeholder={builder.getPlaceholder()}
        readOnly={!typedValue}
        value={builder.inputValue}
        aria-label={builder.getPlaceholder()}
        onChange={(e) => builder.handleValueChange(e.target.value)}
        onClick={() => setIsOpen(true)}
        onKeyDown={(event) => {
          if (event.key === 'Escape') {
            event.preventDefault();
            builder.resetAllFilters();
          } else if (event.key === 'Enter' && currentStep === 'value') {
            event.preventDefault();
            builder.addOrUpdateFilter();
          } else if (event.key === 'Backspace' && currentStep === 'value' && builder.inputValue === '') {
            event.preventDefault();
            builder.resetFilter();
            builder.setIsOpen(true);
          }
        }}
      />
      {presets.length > 0 && onApplyFilterPreset && (
        <button type="button" className="btn btn-ghost btn-xs" title={t('filter.myFilters')} aria-label={t('filter.myFilters')} onClick={() => setPresetsOpen((o) => !o)}>
          <Bookmark size={14} />
        </button>
      )}
      <button type="button" className="btn btn-ghost btn-xs" title={t('filter.clearAll')} aria-label={t('filter.clearAll')} onClick={builder.resetAllFilters}>
        <Eraser size={14} />
      </button>
      {isOpen && (
        <div className="absolute left-0 top-full z-30 mt-1 min-w-56 rounded-box border border-base-300 bg-base-100 p-1 shadow-lg empty:hidden" data-filter-dropdown="">
          <FilterStepPanel builder={builder} filterSpecs={filterSpecs} activeFilters={activeFilters} />
        </div>
      )}
      {presetsOpen && onApplyFilterPreset && (
        <div className="absolute right-0 top-full z-30 mt-1 rounded-box border border-base-300 bg-base-100 p-1 shadow-lg" style={{ minWidth: 200, maxWidth: 300 }} data-filter-presets="">
          <div className="px-2 py-1 text-xs font-semibold">{t('filter.myFilters')}</div>
          {presets.map((p) => (
            <button
              key={p.id}
              type="button"
              className="flex w-full items-center gap-2 rounded px-2 py-1 text-left text-sm hover:bg-base-200"
              aria-current={p.id === currentFilterPresetId ? 'true' : undefined}
              onClick={() => {
                setPresetsOpen(false);
                onApplyFilterPreset(p.id);
              }}
            >
              <span className="w-3">{p.id === currentFilterPresetId && <Check size={12} />}</span>
              {p.name}
            </button>
          ))}
        </div>
      )}
    </div>
  );
}
