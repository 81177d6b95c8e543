// The value part of a filter chip, as the user reads it.
import i18next from 'i18next';
import type { ActiveFilter, FilterDate } from '../../tables/filters/ActiveFilter';
import { FILTER_OPERATORS } from '../../tables/filters/FILTER_OPERATORS';
import { FILTER_TYPES } from '../../tables/filters/FILTER_TYPES';
import { filterContent } from '../../tables/filters/filterContent';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { localMidnight } from './localMidnight';
import { formatInterfaceDate } from '../../../kit/dates/formatInterfaceDate';
import { formatNumberEntry } from '../../../kit/fields/formatNumberEntry';
import { interfaceLocale } from '../../../kit/fields/interfaceLocale';
import { storeRecordLabel } from '../../../kit/search/storeRecordLabel';

const t = (key: string, options?: Record<string, unknown>) => i18next.t(`genericTable:filter.${key}`, options);

function shortDate(value: FilterDate | null | undefined): string {
  if (value === null || value === undefined || value === '') return '';
  const date = typeof value === 'string' ? (localMidnight(value) ?? new Date(value)) : value;
  return Number.isNaN(date.getTime()) ? String(value) : formatInterfaceDate(date);
}

/** The label of one select-like value: its option's label, else the value as text. */
export function optionText(filter: Pick<ActiveFilter, 'spec'>, value: unknown): string {
  const option = filter.spec.options?.find((o) => String(o.value) === String(value));
  if (option) return filterContent.optionLabel(option);
  const storeName = filter.spec.storeName;
  const record = storeName && value !== null && value !== undefined ? getStoreByName(storeName)?.getById(String(value)) : undefined;
  return record ? storeRecordLabel(storeName!, record) : String(value ?? '');
}

export function filterValueText(filter: ActiveFilter): string {
  const { spec, operator, value } = filter;
  if (operator === FILTER_OPERATORS.IS_NULL) return t('notFilled');
  if (operator === FILTER_OPERATORS.PERIOD || (spec.type === FILTER_TYPES.DATE && !operator && filter.minValue)) {
    const start = shortDate(filter.minValue);
    const end = shortDate(filter.maxValue);
    if (start && end) return `${start} - ${end}`;
    if (start) return t('fromDate', { date: start });
    if (end) return t('untilDate', { date: end });
    return '';
  }
  if (spec.type === FILTER_TYPES.DATE) return shortDate(value as FilterDate);
  if (spec.type === FILTER_TYPES.BOOLEAN) return value === true ? t('yes') : value === false ? t('no') : '';
  if (spec.type === FILTER_TYPES.MULTISELECT) {
    const values = Array.isArray(value) ? value : value === null || value === undefined ? [] : [value];
    if (values.length === 0) return t('all');
    if (values.length <= 2) return values.map((v) => optionText(filter, v)).join(', ');
    return t('selectedCount', { count: values.length });
  }
  if (spec.type === FILTER_TYPES.SELECT || spec.type === FILTER_TYPES.PREDEFINED) return optionText(filter, value);
  if (spec.type === FILTER_TYPES.NUMBER && typeof value === 'number') return formatNumberEntry(value, undefined, interfaceLocale());
  return value === null || value === undefined ? '' : String(value);
}
