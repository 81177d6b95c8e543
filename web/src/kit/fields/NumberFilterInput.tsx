import { useState } from 'react';
import { keepKeysInField } from '../sheet/keepKeysInField';
import { useInterfaceLanguage, useInterfaceTranslation } from '../hooks/useInterfaceTranslation';
import { formatNumberEntry } from './formatNumberEntry';
import { intlLocaleOf } from './intlLocaleOf';
import { readLocaleNumber } from './readLocaleNumber';

const OPERATORS = ['=', '>', '<', '>=', '<=', '!='];
const stop = (event: { stopPropagation: () => void }) => event.stopPropagation();

interface Props {
  value?: number;
  operator?: string;
  operators?: string[];
  placeholder?: string;
  /** Called with the number read from the input (no value when empty) and the operator. */
  onChange: (value: number | undefined, operator: string) => void;
  inputSize?: 'xs' | 'sm' | 'md' | 'lg';
  className?: string;
  /** What is filtered: names the operator and the number for assistive technology. */
  label?: string;
}

/**
 * The compact number filter of the lists: an operator and a number, written in the interface
 * language. A text it cannot read is marked and leaves the filter as it was. Keys and clicks
 * stay inside it, but the save shortcut.
 */
export function NumberFilterInput({ value, operator = '=', operators = OPERATORS, placeholder = '0', onChange, inputSize = 'xs', className = 'w-[272px]', label }: Props) {
  const { t } = useInterfaceTranslation('controls');
  const locale = intlLocaleOf(useInterfaceLanguage());
  const name = (part: string) => (label ? `${label} : ${part}` : part);
  const [text, setText] = useState(formatNumberEntry(value, undefined, locale));
  const [lastValue, setLastValue] = useState(value);
  if (value !== lastValue) {
    setLastValue(value);
    if (readLocaleNumber(text, locale) !== value) setText(formatNumberEntry(value, undefined, locale));
  }
  const read = readLocaleNumber(text, locale);
  const unreadable = read === null;
  const size = inputSize === 'md' ? '' : inputSize;
  return (
    <div className={`join ${className}`} onClick={stop} onKeyDown={keepKeysInField} onMouseDown={stop}>
      <select
        className={`select join-item ${size ? `select-${size}` : ''} w-16`}
        aria-label={name(t('numberFilter.operator'))}
        value={operator}
        onChange={(event) => onChange(read === null ? value : read, event.target.value)}
      >
        {operators.map((op) => (
          <option key={op} value={op}>
            {op}
          </option>
        ))}
      </select>
      <input
        type="text"
        inputMode="decimal"
        aria-label={name(t('numberFilter.value'))}
        aria-invalid={unreadable || undefined}
        title={unreadable ? t('numberInput.invalid') : undefined}
        className={`input join-item no-spin ${size ? `input-${size}` : ''} ${unreadable ? 'input-error' : ''} min-w-0 flex-1`}
        value={text}
        placeholder={placeholder}
        onChange={(event) => {
          setText(event.target.value);
          const next = readLocaleNumber(event.target.value, locale);
          if (next !== null) onChange(next, operator);
        }}
      />
    </div>
  );
}
