// The sidebar editor of one filter field: it edits the field's active filter in place and
// hands each change to the sidebar as a patch, or nothing to remove the filter.
import { useEffect, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { DatePicker } from '../../../kit/dates/DatePicker';
import { RangeFilterInput } from '../../../kit/dates/RangeFilterInput';
import { CheckboxTriState } from '../../../kit/fields/CheckboxTriState';
import type { ActiveFilter } from '../../tables/filters/ActiveFilter';
import { FILTER_OPERATORS, type FilterOperator } from '../../tables/filters/FILTER_OPERATORS';
import { FILTER_TYPES } from '../../tables/filters/FILTER_TYPES';
import type { FilterSpec } from '../../tables/filters/FilterSpec';
import { filterContent } from '../../tables/filters/filterContent';
import type { FilterPatch } from '../utils/commitSidebarFilter';
import { dayOf } from '../utils/dayOf';
import { localMidnight } from '../utils/localMidnight';
import { SmartCombobox } from '../../../kit/search/SmartCombobox';
import { isStoreBacked } from '../utils/isStoreBacked';
import type { EntityRecord } from '../../../core/coreTypes';
import { CLIENT_CHOICES, PRELOADED_CHOICES } from './FilterChoiceList';
import { FilterValueLabel } from './FilterValueLabel';

const NUMBER_OPERATORS: FilterOperator[] = ['=', '>', '<', '>=', '<=', '!='];

interface FilterFieldEditorProps {
  spec: FilterSpec;
  filter?: ActiveFilter;
  onCommit: (spec: FilterSpec, patch?: FilterPatch) => void;
}

const INPUT = 'input input-xs input-bordered w-full';

export function FilterFieldEditor({ spec, filter, onCommit }: FilterFieldEditorProps) {
  const { t } = useTranslation('genericTable');
  const storeBacked = isStoreBacked(spec);
  const choices = useMemo(() => spec.options ?? [], [spec]);
  // A field over a store offers the store's records, searched on the server; another its own options (as text, mapped back below).
  const choiceOptions = useMemo(() => choices.map((o) => ({ value: String(o.value), label: filterContent.optionLabel(o) })), [choices]);
  const clients = storeBacked ? CLIENT_CHOICES[spec.storeName!] : undefined;
  const choiceSource = storeBacked
    ? {
        storeName: spec.storeName,
        maxPreloadItems: PRELOADED_CHOICES,
        ...(clients && {
          relations: clients.relations,
          searchFields: clients.searchFields,
          renderOption: (item: unknown) => clients.label(item as EntityRecord),
          renderSelected: (record: EntityRecord) => <span className="truncate">{clients.label(record)}</span>,
          renderSelectedValues: (values: readonly unknown[]) => (
            <span className="truncate">
              {values.map((v, i) => (
                <span key={String(v)}>
                  {i > 0 && ', '}
                  <FilterValueLabel storeName={spec.storeName!} id={String(v)} />
                </span>
              ))}
            </span>
          ),
        }),
      }
    : { options: choiceOptions };
  // The option's own value goes back, so a boolean option stays a boolean.
  const toOptionValue = (text: string) => choices.find((o) => String(o.value) === text)?.value ?? text;
  const label = filterContent.specLabel(spec);
  const [numberOperator, setNumberOperator] = useState<FilterOperator>(filter?.operator ?? spec.defaultOperator ?? FILTER_OPERATORS.EQUALS);
  const [text, setText] = useState(filter?.value === undefined || filter?.value === null ? '' : String(filter.value));
  useEffect(() => {
    setText(filter?.value === undefined || filter?.value === null ? '' : String(filter.value));
    if (filter?.operator) setNumberOperator(filter.operator);
  }, [filter]);

  let control: React.ReactNode;
  if (spec.isLocalFilter) {
    control = (
      <label className="flex items-center gap-2 text-sm">
        <input type="checkbox" className="checkbox checkbox-xs" checked={filter?.value === true} onChange={(e) => onCommit(spec, e.target.checked ? { value: true } : undefined)} />
        {label}
      </label>
    );
    return <div data-filter-editor={spec.key}>{control}</div>;
  }

  switch (spec.type) {
    case FILTER_TYPES.TEXT:
      control = (
        <input
          className={INPUT}
          aria-label={label}
          placeholder={spec.placeholder}
          value={text}
          onChange={(e) => {
            setText(e.target.value);
            onCommit(spec, e.target.value.trim() === '' ? undefined : { value: e.target.value, operator: FILTER_OPERATORS.CONTAINS });
          }}
        />
      );
      break;
    case FILTER_TYPES.NUMBER: {
      const send = (operator: FilterOperator, raw: string) => {
        const number = Number(raw.replace(',', '.'));
        onCommit(spec, raw.trim() === '' || !Number.isFinite(number) ? undefined : { value: number, operator });
      };
      control = (
        <div className="flex gap-1">
          <div className="w-20 shrink-0">
            <SmartCombobox
              inputSize="xs"
              allowClear={false}
              options={(spec.operators ?? NUMBER_OPERATORS).map((op) => ({ value: op, label: op }))}
              value={numberOperator}
              onChange={(next) => {
                const operator = String(next) as FilterOperator;
                setNumberOperator(operator);
                if (text.trim() !== '') send(operator, text);
              }}
            />
          </div>
          <input
            className={INPUT}
            inputMode="decimal"
            aria-label={label}
            value={text}
            onChange={(e) => {
              setText(e.target.value);
              send(numberOperator, e.target.value);
            }}
          />
        </div>
      );
      break;
    }
    case FILTER_TYPES.BOOLEAN: {
      const value = filter?.value === true ? true : filter?.value === false ? false : null;
      control = (
        <CheckboxTriState
          value={value}
          label={label}
          inputSize="xs"
          title={value === null ? t('filter.all') : value ? t('filter.yes') : t('filter.no')}
          onChange={(next) => onCommit(spec, next === null ? undefined : { value: next })}
        />
      );
      return <div data-filter-editor={spec.key}>{control}</div>;
    }
    case FILTER_TYPES.DATE: {
      const operator = filter?.operator ?? spec.defaultOperator ?? FILTER_OPERATORS.PERIOD;
      if (operator === FILTER_OPERATORS.PERIOD) {
        const start = dayOf(filter?.minValue);
        const end = dayOf(filter?.maxValue);
        const send = (from: string, to: string) =>
          onCommit(
            spec,
            !from && !to
              ? undefined
              : { value: null, operator: FILTER_OPERATORS.PERIOD, ...(from ? { minValue: localMidnight(from) } : {}), ...(to ? { maxValue: localMidnight(to) } : {}) },
          );
        control = <RangeFilterInput minValue={start || undefined} maxValue={end || undefined} popupPosition="left" onChange={(from, to) => send(from ?? '', to ?? '')} />;
      } else {
        control = (
          <DatePicker
            value={dayOf(filter?.value as Date | string | undefined) || null}
            inputSize="xs"
            popupPosition="left"
            onDateChange={(text) => {
              const day = localMidnight(text);
              onCommit(spec, day ? { value: day, operator } : undefined);
            }}
          />
        );
      }
      break;
    }
    case FILTER_TYPES.MULTISELECT: {
      const chosen = Array.isArray(filter?.value) ? (filter.value as unknown[]).map(String) : [];
      control = (
        <SmartCombobox
          {...choiceSource}
          multiSelect
          inputSize="xs"
          allowClear={false}
          placeholder={spec.placeholder}
          values={chosen}
          onValuesChange={(texts) => {
            const values = texts.map((v) => toOptionValue(String(v)));
            onCommit(spec, values.length === 0 ? undefined : { value: values });
          }}
        />
      );
      break;
    }
    default: {
      const current = filter?.value === undefined || filter?.value === null ? '' : String(filter.value);
      control = (
        <SmartCombobox
          {...choiceSource}
          inputSize="xs"
          allowClear
          placeholder={spec.placeholder}
          value={current === '' ? null : current}
          onChange={(next) => onCommit(spec, next === null || next === undefined || next === '' ? undefined : { value: toOptionValue(String(next)) })}
        />
      );
    }
  }
  return (
    <fieldset className="fieldset rounded-box border border-base-300 px-2 pb-2" data-filter-editor={spec.key}>
      <legend className="px-1 text-xs">{label}</legend>
      {control}
    </fieldset>
  );
}
