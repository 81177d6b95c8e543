// The builder's drop-down: the field list, the operator list or the value entry of the step.
import { useEffect, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { FILTER_OPERATORS } from '../../tables/filters/FILTER_OPERATORS';
import { FILTER_TYPES } from '../../tables/filters/FILTER_TYPES';
import type { FilterSpec } from '../../tables/filters/FilterSpec';
import type { ActiveFilter } from '../../tables/filters/ActiveFilter';
import { filterContent } from '../../tables/filters/filterContent';
import { isSignOperator } from '../../tables/filters/isSignOperator';
import type { FilterBuilderState } from '../hooks/useFilterBuilder';
import { FilterChoiceList } from './FilterChoiceList';

interface FilterStepPanelProps {
  builder: FilterBuilderState;
  filterSpecs: readonly FilterSpec[];
  activeFilters: readonly ActiveFilter[];
}

const ROW = 'flex w-full items-center justify-between gap-2 rounded px-2 py-1 text-left text-sm hover:bg-base-200 disabled:opacity-40';

export function FilterStepPanel({ builder, filterSpecs, activeFilters }: FilterStepPanelProps) {
  const { t } = useTranslation('genericTable');
  const editing = builder.editingFilterId !== null;
  const firstInput = useRef<HTMLInputElement>(null);
  const spec = builder.selectedSpec;
  const step = builder.currentStep;

  useEffect(() => {
    if (step === 'value') firstInput.current?.focus();
  }, [step, spec]);

  if (step === 'field' || !spec) {
    const localActive = activeFilters.some((f) => f.spec.isLocalFilter);
    const editedKey = activeFilters.find((f) => f.id === builder.editingFilterId)?.spec.key;
    const used = new Set(activeFilters.map((f) => f.spec.key));
    const shown = filterSpecs.filter((s) => !used.has(s.key) || s.key === editedKey);
    return (
      <div data-filter-step="field">
        <div className="px-2 py-1 text-xs font-semibold">{t(editing ? 'filter.editFilter' : 'filter.addFilter')}</div>
        <div className="overflow-y-auto" style={{ maxHeight: 300 }}>
          {shown.map((s) => {
            const disabled = localActive && !s.isLocalFilter;
            return (
              <button key={s.key} type="button" className={ROW} disabled={disabled} title={disabled ? t('filter.localFirst') : undefined} onClick={() => builder.selectSpec(s)}>
                <span>{filterContent.specLabel(s)}</span>
                <span className="text-xs text-base-content/50">{t(`filter.types.${s.type}`, { defaultValue: s.type })}</span>
              </button>
            );
          })}
        </div>
      </div>
    );
  }

  if (step === 'operator') {
    return (
      <div data-filter-step="operator">
        <div className="px-2 py-1 text-xs font-semibold">{t(editing ? 'filter.editOperator' : 'filter.chooseOperator')}</div>
        {builder.availableOperators.map((op) => (
          <button key={op} type="button" className={ROW} onClick={() => builder.selectOperator(op)}>
            {isSignOperator(op) ? <span className="font-mono">{op}</span> : null}
            <span className={isSignOperator(op) ? 'text-xs text-base-content/60' : undefined}>{filterContent.operatorLabel(op)}</span>
          </button>
        ))}
      </div>
    );
  }

  switch (spec.type) {
    case FILTER_TYPES.TEXT:
      if (builder.inputValue === '' && builder.suggestions.length === 0 && !builder.isLoadingSuggestions) return null;
      return (
        <div data-filter-step="value">
          <div className="px-2 py-1 text-xs font-semibold">{t(editing ? 'filter.newValues' : 'filter.suggestions')}</div>
          <div className="overflow-y-auto" style={{ maxHeight: 300 }} onScroll={(e) => builder.handleSuggestionsScroll(e.currentTarget)}>
            {builder.suggestions.map((s) => (
              <button key={s} type="button" className={ROW} onClick={() => builder.addOrUpdateFilter(s)}>
                {s}
              </button>
            ))}
            {builder.isLoadingSuggestions ? (
              <div className="px-2 py-1 text-xs text-base-content/60">{t('filter.searching')}</div>
            ) : (
              builder.suggestions.length === 0 && <div className="px-2 py-1 text-xs text-base-content/60">{t('filter.noSuggestion')}</div>
            )}
          </div>
        </div>
      );
    case FILTER_TYPES.NUMBER:
      return null;
    case FILTER_TYPES.BOOLEAN:
      return (
        <div data-filter-step="value">
          <div className="px-2 py-1 text-xs font-semibold">{t('filter.chooseValue')}</div>
          <button type="button" className={ROW} onClick={() => builder.addOrUpdateFilter(true)}>
            <span className="flex items-center gap-2">
              <input type="checkbox" className="checkbox checkbox-xs" checked readOnly tabIndex={-1} />
              {t('filter.yes')}
            </span>
          </button>
          <button type="button" className={ROW} onClick={() => builder.addOrUpdateFilter(false)}>
            <span className="flex items-center gap-2">
              <input type="checkbox" className="checkbox checkbox-xs" checked={false} readOnly tabIndex={-1} />
              {t('filter.no')}
            </span>
          </button>
        </div>
      );
    case FILTER_TYPES.DATE: {
      const period = builder.selectedOperator === FILTER_OPERATORS.PERIOD;
      const ready = period ? builder.validateDateRange() : builder.validateDate();
      const onEnter = (event: React.KeyboardEvent) => {
        if (event.key === 'Enter' && ready) builder.addOrUpdateFilter();
      };
      return (
        <div data-filter-step="value" className="flex flex-col gap-2 p-2">
          {period ? (
            <>
              <label className="flex flex-col gap-0.5 text-xs">
                {t('filter.startDate')}
                <input ref={firstInput} type="date" className="input input-xs input-bordered" value={builder.minDateValue} max={builder.maxDateValue || undefined} onChange={(e) => builder.handleDateChange('start', e.target.value)} onKeyDown={onEnter} />
              </label>
              <label className="flex flex-col gap-0.5 text-xs">
                {t('filter.endDate')}
                <input type="date" className="input input-xs input-bordered" value={builder.maxDateValue} min={builder.minDateValue || undefined} onChange={(e) => builder.handleDateChange('end', e.target.value)} onKeyDown={onEnter} />
              </label>
            </>
          ) : (
            <input ref={firstInput} type="date" className="input input-xs input-bordered" aria-label={filterContent.specLabel(spec)} value={builder.dateDraft} onChange={(e) => builder.handleDateChange('single', e.target.value)} onKeyDown={onEnter} />
          )}
          <button type="button" className="btn btn-primary btn-xs" disabled={!ready} onClick={() => builder.addOrUpdateFilter()}>
            {t(editing ? 'filter.modify' : 'filter.validate')}
          </button>
        </div>
      );
    }
    default: {
      const multi = spec.type === FILTER_TYPES.MULTISELECT;
      const header = multi ? (editing ? 'filter.editSelection' : 'filter.select') : editing ? 'filter.editValue' : 'filter.chooseValue';
      const edited = activeFilters.find((f) => f.id === builder.editingFilterId);
      return (
        <FilterChoiceList
          key={spec.key}
          spec={spec}
          header={t(header)}
          multiSelect={multi}
          selectedValue={multi ? undefined : edited?.value}
          selectedValues={builder.multiSelectValues}
          onSelect={(value) => builder.addOrUpdateFilter(value)}
          onToggle={builder.toggleMultiSelectValue}
          onSelectAll={builder.selectAllMultiSelect}
          onDeselectAll={builder.selectNoneMultiSelect}
          onConfirm={() => builder.addOrUpdateFilter()}
          onRequestClose={builder.resetFilter}
          onChoicesLoaded={builder.setDynamicOptions}
        />
      );
    }
  }
}
