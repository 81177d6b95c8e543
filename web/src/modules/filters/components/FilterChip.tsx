// One active filter in the builder's bar: a badge that opens it for editing.
import { X } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import type { ActiveFilter } from '../../tables/filters/ActiveFilter';
import { FILTER_OPERATORS } from '../../tables/filters/FILTER_OPERATORS';
import { FILTER_TYPES } from '../../tables/filters/FILTER_TYPES';
import { filterContent } from '../../tables/filters/filterContent';
import { filterValueText } from '../utils/filterValueText';
import { isStoreBacked } from '../utils/isStoreBacked';
import { FilterValueLabel } from './FilterValueLabel';

/** The records whose live labels the chip shows, or nothing when its text says it all. */
function liveRecordIds(filter: ActiveFilter): string[] | null {
  const { spec, value } = filter;
  if (!isStoreBacked(spec) || filter.operator === FILTER_OPERATORS.IS_NULL) return null;
  if (spec.type === FILTER_TYPES.MULTISELECT) {
    const values = Array.isArray(value) ? value : value === null || value === undefined ? [] : [value];
    return values.length >= 1 && values.length <= 2 ? values.map(String) : null;
  }
  if (value === null || value === undefined || value === '') return null;
  const isOption = spec.options?.some((o) => String(o.value) === String(value));
  return isOption ? null : [String(value)];
}

interface FilterChipProps {
  filter: ActiveFilter;
  onEdit: (filter: ActiveFilter) => void;
  onRemove: (id: string) => void;
}

export function FilterChip({ filter, onEdit, onRemove }: FilterChipProps) {
  const { t } = useTranslation('genericTable');
  const field = filterContent.specLabel(filter.spec);
  const value = filterValueText(filter);
  const live = liveRecordIds(filter);
  const showOperator =
    !!filter.operator && filter.spec.type !== FILTER_TYPES.TEXT && filter.operator !== FILTER_OPERATORS.PERIOD && filter.operator !== FILTER_OPERATORS.IS_NULL;
  const operatorCaption = filter.operator ? filterContent.operatorLabel(filter.operator) : '';
  return (
    <span
      role="button"
      tabIndex={0}
      // A long value is cut with an ellipsis (the tooltip holds it whole), so that the chip never
      // covers the toolbar and its "×" always shows.
      className="badge badge-primary min-w-0 max-w-[min(24rem,100%)] gap-1 whitespace-nowrap"
      title={t('filter.clickToEdit', { field, operator: operatorCaption, value })}
      data-filter-chip={filter.spec.key}
      onClick={() => onEdit(filter)}
      onKeyDown={(event) => {
        if (event.key === 'Enter' || event.key === ' ') {
          event.preventDefault();
          onEdit(filter);
        }
      }}
    >
      <b className="shrink-0">{field}</b>
      {showOperator && <span className="shrink-0">{filter.operator}</span>}
      <span className="min-w-0 truncate" data-filter-chip-value="">
        {live
          ? live.map((id, i) => (
              <span key={id}>
                {i > 0 && ', '}
                <FilterValueLabel storeName={filter.spec.storeName!} id={id} />
              </span>
            ))
          : value}
      </span>
      <button
        type="button"
        className="ml-0.5 shrink-0"
        title={t('filter.remove')}
        aria-label={t('filter.remove')}
        onClick={(event) => {
          event.stopPropagation();
          onRemove(filter.id);
        }}
      >
        <X size={12} />
      </button>
    </span>
  );
}
