import { useState } from 'react';
import type { FieldControlProps } from '../form/FieldControlProps';
import { useInterfaceLanguage, useInterfaceTranslation } from '../hooks/useInterfaceTranslation';
import { FieldFrame } from './FieldFrame';
import { fieldControlAria } from './fieldControlAria';
import { frameProps } from './frameProps';
import { useEditBuffer } from './useEditBuffer';
import { formatNumberEntry } from './formatNumberEntry';
import { inputSizeClass } from './inputSizeClass';
import { intlLocaleOf } from './intlLocaleOf';
import { readLocaleNumber } from './readLocaleNumber';
import { roundHalfUp } from './roundHalfUp';
import { selectAllOnFocus } from './selectAllOnFocus';
import { useFieldPresentation } from './useFieldPresentation';

export interface NumberInputProps extends FieldControlProps<number | undefined> {
  /** Given to the browser only: the written value is never clamped. */
  min?: number;
  max?: number;
  step?: number | 'any';
  /** Round (halves up) and show exactly this many decimals. */
  decimals?: number;
  suffix?: string;
  prefix?: string;
}

/**
 * The number field, written and read in the interface language ("1 234,56" in French and
 * Spanish, "1,234.56" in English): writes on loss of focus or Enter, only when the entry was
 * changed; an emptied entry writes no value. An entry it cannot read stays in the field,
 * marked "Nombre invalide", and writes nothing: the stored value and what is computed from
 * it are kept until the entry is corrected or the value changes from outside.
 */
export function NumberInput(props: NumberInputProps) {
  const { field, value, onChange, placeholder = '0', inputSize = 'sm', className = 'w-full', span, min, max, step = 'any', decimals, suffix, prefix } = props;
  const { t } = useInterfaceTranslation('controls');
  const locale = intlLocaleOf(useInterfaceLanguage());
  const view = useFieldPresentation(props);
  const { state } = view;
  const raw = state.connected ? state.value : value;
  const formatted = formatNumberEntry(raw, decimals, locale);
  const [buffer, setBuffer] = useEditBuffer(formatted);
  // The shown text an unreadable entry was left over: the mark goes when that text changes
  // (a rule, another window, a revert, a change of language), as the entry then does.
  const [unreadableOver, setUnreadableOver] = useState<string | null>(null);
  const unreadable = unreadableOver !== null && unreadableOver === formatted;
  const stored = typeof raw === 'number' ? raw : raw === null || raw === undefined || raw === '' ? undefined : Number(raw);

  const commit = () => {
    if (buffer === formatted) {
      setUnreadableOver(null);
      return;
    }
    const read = readLocaleNumber(buffer, locale);
    if (read === null) {
      setUnreadableOver(formatted);
      return;
    }
    setUnreadableOver(null);
    const next = read !== undefined && decimals !== undefined ? roundHalfUp(read, decimals) : read;
    setBuffer(formatNumberEntry(next, decimals, locale));
    if (next === stored) return;
    if (state.connected) state.onChange(next);
    else onChange?.(next);
  };
  if (view.hidden) return null;
  // A number given as placeholder ("0.00") is written as the value would be ("0,00" in French).
  const shownPlaceholder = /^-?\d+(\.\d+)?$/.test(placeholder) ? formatNumberEntry(Number(placeholder), placeholder.split('.')[1]?.length ?? 0, locale) : placeholder;
  const error = unreadable ? t('numberInput.invalid') : view.error;
  const shown = { ...view, error, isModified: error ? false : view.isModified };
  return (
    <FieldFrame {...frameProps(shown, field, span, className)}>
      {prefix && (
        <span className="pointer-events-none absolute left-2 top-1/2 z-[1] -translate-y-1/2 text-xs opacity-60">{prefix}</span>
      )}
      <input
        type="text"
        inputMode="decimal"
        {...fieldControlAria(view.ids, shown)}
        data-unreadable={unreadable ? '' : undefined}
        className={`input no-spin ${inputSizeClass(inputSize)} w-full ${prefix ? 'pl-7' : ''} ${suffix ? 'pr-10' : ''}`}
        value={buffer}
        placeholder={shownPlaceholder}
        readOnly={view.readOnly}
        data-min={min}
        data-max={max}
        data-step={step}
        onChange={(event) => setBuffer(event.target.value)}
        onBlur={commit}
        onKeyDown={(event) => {
          if (event.key === 'Enter') event.currentTarget.blur();
        }}
        onClick={(event) => view.readOnly && selectAllOnFocus(event)}
      />
      {suffix && (
        <span className="pointer-events-none absolute right-2 top-1/2 z-[1] -translate-y-1/2 text-xs opacity-60">{suffix}</span>
      )}
    </FieldFrame>
  );
}
