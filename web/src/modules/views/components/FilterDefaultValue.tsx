// The default value editor of an active filter field in an editable preset: the registered
// editor of the filter screens when there is one, else plain controls: a text field, a check
// box, a date or a period, a number with its operator, or one or several choices among fixed
// options.
import { DatePicker } from '../../../kit/dates/DatePicker';
import { RangeFilterInput } from '../../../kit/dates/RangeFilterInput';
import type { FilterOperator } from '../../tables/filters/FILTER_OPERATORS';
import { filterContent } from '../../tables/filters/filterContent';
import type { FilterDefaultValueEditorProps } from '../state/viewSlots';
import { viewSlots } from '../state/viewSlots';
import { LocaleNumberText } from './LocaleNumberText';
import { MultiselectDefaultEditor } from './MultiselectDefaultEditor';
import { TextDefaultEditor } from './TextDefaultEditor';
import * as coreOps from '../../../core/ops.generated';

let numberOperators: FilterOperator[] | undefined;
/** The operators a number filter offers when its field names none. */
function defaultNumberOperators(): FilterOperator[] {
  numberOperators ??= coreOps.filterConstants().DEFAULT_NUMBER_OPERATORS;
  return numberOperators;
}

export function FilterDefaultValue({ item, onChange }: FilterDefaultValueEditorProps) {
  const Registered = viewSlots.FilterDefaultValueEditor;
  if (Registered) return <Registered item={item} onChange={onChange} />;
  const { spec } = item;
  if (spec.type === 'boolean')
    return <input type="checkbox" className="checkbox checkbox-sm" aria-label={item.label} checked={item.defaultValue === true} onChange={(e) => onChange(e.target.checked ? true : undefined)} />;
  if (spec.type === 'text') return <TextDefaultEditor item={item} onChange={onChange} />;
  if (spec.type === 'date') {
    const text = (v: unknown) => (typeof v === 'string' ? v : undefined);
    if (item.defaultOperator === 'Period')
      return <RangeFilterInput minValue={text(item.defaultMinValue)} maxValue={text(item.defaultMaxValue)} popupPosition="right" onChange={(min, max) => onChange(undefined, undefined, min, max)} />;
    return <DatePicker value={text(item.defaultValue) ?? null} inputSize="xs" popupPosition="right" label={undefined} onDateChange={(date) => onChange(date === '' ? undefined : date)} />;
  }
  if (spec.type === 'number') {
    const operators = spec.operators && spec.operators.length > 0 ? spec.operators : defaultNumberOperators();
    const operator = item.defaultOperator ?? '=';
    const value = typeof item.defaultValue === 'number' ? item.defaultValue : undefined;
    return (
      <span className="flex gap-1">
        <select
          className="select select-xs select-bordered w-24"
          aria-label={`${item.label} : opérateur`}
          value={operator}
          onChange={(e) => onChange(item.defaultValue, e.target.value as FilterOperator)}
        >
          {operators.map((op) => (
            <option key={op} value={op}>
              {filterContent.operatorLabel(op)}
            </option>
          ))}
        </select>
        <LocaleNumberText
          className="input input-xs input-bordered min-w-0 flex-1"
          ariaLabel={item.label}
          placeholder={spec.placeholder ?? '0'}
          value={value}
          onChange={(n) => onChange(n, operator)}
        />
      </span>
    );
  }
  if (spec.type === 'multiselect' && spec.options && !spec.storeName) return <MultiselectDefaultEditor item={item} onChange={onChange} />;
  if ((spec.type === 'select' || spec.type === 'predefined') && spec.options && !spec.storeName) {
    const options = spec.options;
    const index = options.findIndex((o) => o.value === item.defaultValue);
    return (
      <select
        className="select select-xs select-bordered w-full"
        aria-label={item.label}
        value={index < 0 ? '' : String(index)}
        onChange={(e) => onChange(e.target.value === '' ? undefined : options[Number(e.target.value)]!.value)}
      >
        <option value="">—</option>
        {options.map((o, i) => (
          <option key={String(o.value)} value={String(i)}>
            {filterContent.optionLabel(o)}
          </option>
        ))}
      </select>
    );
  }
  return null;
}
