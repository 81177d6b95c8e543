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
import { withStoreOptions } from '../utils/withStoreOptions';

const NUMBER_OPERATORS: FilterOperator[] = ['=', '>', '<', '>=', '<=', '!='];

interface FilterFieldEditorProps {
  spec: FilterSpec;
  filter?: ActiveFilter;
  onCommit: (spec: FilterSpec, patch?: FilterPatch) => void;
}

const INPUT = 'input input-xs input-bordered w-full';

export function FilterFieldEditor({ spec, filter, onCommit }: FilterFieldEditorProps) {
  const { t } = useTranslation('genericTable');
  const choices = useMemo(() => withStoreOptions(spec).options ?? [], [spec]);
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
          <select
            className="select select-xs select-bordered"
            aria-label={`${label} ?`}
            value={numberOperator}
            onChange={(e) => {
              const operator = e.target.value as FilterOperator;
              setNumberOperator(operator);
              if (text.trim() !== '') send(operator, text);
            }}
          >
            {(spec.operators ?? NUMBER_OPERATORS).map((op) => (
              <option key={op} value={op}>
                {op}
              </option>
            ))}
          </select>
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
        <select
          multiple
          className="select select-xs select-bordered h-auto w-full"
          aria-label={label}
          value={chosen}
          onChange={(e) => {
            const texts = [...e.target.selectedOptions].map((o) => o.value);
            // The option's own value goes back, so a boolean option stays a boolean.
            const values = texts.map((v) => choices.find((o) => String(o.value) === v)?.value ?? v);
            onCommit(spec, values.length === 0 ? undefined : { value: values });
          }}
        >
          {choices.map((o) => (
            <option key={String(o.value)} value={String(o.value)}>
              {filterContent.optionLabel(o)}
            </option>
          ))}
        </select>
      );
      break;
    }
    default: {
      const current = filter?.value === undefined || filter?.value === null ? '' : String(filter.value);
      control = (
        <select
          className="select select-xs select-bordered w-full"
          aria-label={label}
          value={current}
          onChange={(e) => {
            const option = choices.find((o) => String(o.value) === e.target.value);
            onCommit(spec, e.target.value === '' ? undefined : { value: option ? option.value : e.target.value });
          }}
        >
          <option value="">{spec.placeholder ?? ''}</option>
          {choices.map((o) => (
            <option key={String(o.value)} value={String(o.value)}>
              {filterContent.optionLabel(o)}
            </option>
          ))}
        </select>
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
