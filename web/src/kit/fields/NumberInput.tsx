import type { FieldControlProps } from '../form/FieldControlProps';
import { FieldFrame } from './FieldFrame';
import { fieldControlAria } from './fieldControlAria';
import { frameProps } from './frameProps';
import { useEditBuffer } from './useEditBuffer';
import { formatNumberEntry } from './formatNumberEntry';
import { inputSizeClass } from './inputSizeClass';
import { readDecimal } from './readDecimal';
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
 * The number field: writes on loss of focus or Enter, only when the entry was changed; an
 * emptied or unreadable entry writes no value. A decimal comma is read as the separator.
 */
export function NumberInput(props: NumberInputProps) {
  const { field, value, onChange, placeholder = '0', inputSize = 'sm', className = 'w-full', span, min, max, step = 'any', decimals, suffix, prefix } = props;
  const view = useFieldPresentation(props);
  const { state } = view;
  const raw = state.connected ? state.value : value;
  const formatted = formatNumberEntry(raw, decimals);
  const [buffer, setBuffer] = useEditBuffer(formatted);
  const stored = typeof raw === 'number' ? raw : raw === null || raw === undefined || raw === '' ? undefined : Number(raw);

  const commit = () => {
    if (buffer === formatted) return;
    let next = readDecimal(buffer);
    if (next !== undefined && decimals !== undefined) {
      next = roundHalfUp(next, decimals);
      setBuffer(next.toFixed(decimals));
    } else if (next === undefined) {
      setBuffer('');
    }
    if (next === stored) return;
    if (state.connected) state.onChange(next);
    else onChange?.(next);
  };
  if (view.hidden) return null;
  return (
    <FieldFrame {...frameProps(view, field, span, className)}>
      {prefix && (
        <span className="pointer-events-none absolute left-2 top-1/2 z-[1] -translate-y-1/2 text-xs opacity-60">{prefix}</span>
      )}
      <input
        type="text"
        inputMode="decimal"
        {...fieldControlAria(view.ids, view)}
        className={`input no-spin ${inputSizeClass(inputSize)} w-full ${prefix ? 'pl-7' : ''} ${suffix ? 'pr-10' : ''}`}
        value={buffer}
        placeholder={placeholder}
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
