import { CalendarDays } from 'lucide-react';
import { type ClipboardEvent, type KeyboardEvent, type Ref, useLayoutEffect, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { FieldFrame } from '../fields/FieldFrame';
import { fieldControlAria } from '../fields/fieldControlAria';
import { inputSizeClass } from '../fields/inputSizeClass';
import { TextInput } from '../fields/TextInput';
import { useFieldPresentation } from '../fields/useFieldPresentation';
import { useEscapeToClose } from '../popup/useEscapeToClose';
import { useOutsidePress } from '../popup/useOutsidePress';
import { FLOATING_POPUP_STYLE } from '../hooks/FLOATING_POPUP_STYLE';
import { usePopupPosition } from '../hooks/usePopupPosition';
import { combineDateTimeInput } from './combineDateTimeInput';
import {
  awaitsYear,
  type Segments,
  segmentAtCaret,
  segmentRange,
  segmentsFromChange,
  segmentsFromDigits,
  segmentsOf,
  segmentsToDate,
  stepSegment,
  typeDigit,
} from './dateSegments';
import { formatDateShortYear } from './formatDateShortYear';
import { localDateOf } from './localDateOf';
import { MonthCalendar } from './MonthCalendar';
import { normalizeIsoDate } from './normalizeIsoDate';
import { splitDateTime } from './splitDateTime';
import { toIsoDateString } from './toIsoDateString';
import { useInterfaceTranslation } from '../hooks/useInterfaceTranslation';

/** What `onChange` receives: an event-like object carrying the committed text. */
export interface DateChangeEvent {
  target: { value: string };
  currentTarget: { value: string };
}

export interface DatePickerProps {
  field?: string;
  /** The input's name where no label is shown (a filter's bounds). */
  ariaLabel?: string;
  /** yyyy-mm-dd when unbound. */
  value?: string | null;
  className?: string;
  inputSize?: 'xs' | 'sm' | 'md' | 'lg';
  /** Unbound: receives the date text, or the empty text for a clear. */
  onDateChange?: (date: string) => void;
  /** Called in addition to the other writers. */
  onChange?: (event: DateChangeEvent) => void;
  readOnly?: boolean;
  readOnlyReason?: string;
  placeholder?: string;
  onKeyDown?: (event: KeyboardEvent<HTMLInputElement>) => void;
  minDate?: Date | string;
  maxDate?: Date | string;
  popupPosition?: 'left' | 'right';
  label?: string;
  isModified?: boolean;
  error?: string;
  /** Also edits a clock time; the bound field stores yyyy-mm-ddTHH:MM:00 (local, no zone). */
  withTime?: boolean;
  timeValue?: string;
  onTimeChange?: (time: string) => void;
  span?: number;
  inputRef?: Ref<HTMLInputElement>;
}

const WIDTH_CLASS = /(^|\s)w-(\d|\[)/;
// The keys that end a day or a month, as dates are written: "15/06/2026", "15-06-2026", "15.06.2026", "15 06 2026".
const SEPARATORS = new Set(['/', '-', '.', ' ']);

/**
 * The date field: typed by segments (dd/mm/yy), pasted, double-clicked for today or picked in
 * a calendar; a date is written as soon as its three segments form one, on Enter or loss of
 * focus, or on a pick. An incomplete or non-existent entry clears the stored date and shows
 * "Date incomplète ou inexistante". A stored yyyy-mm-dd is that calendar day in any time zone.
 */
export function DatePicker(props: DatePickerProps) {
  const {
    field,
    value,
    className = '',
    inputSize = 'sm',
    onDateChange,
    onChange,
    placeholder,
    onKeyDown,
    popupPosition = 'left',
    withTime = false,
    timeValue,
    onTimeChange,
    span,
    inputRef,
  } = props;
  const { t } = useInterfaceTranslation('controls');
  const view = useFieldPresentation(props);
  const { state } = view;
  const minDate = props.minDate ? normalizeIsoDate(props.minDate) : undefined;
  const maxDate = props.maxDate ? normalizeIsoDate(props.maxDate) : undefined;

  // The stored value, the edited date and the shown time.
  const stored = state.connected ? (state.value === null || state.value === undefined ? '' : String(state.value)) : (value ?? '');
  let editedDate: string;
  let shownTime: string;
  if (withTime && state.connected) {
    if (stored === '') {
      editedDate = '';
      shownTime = timeValue ?? '';
    } else {
      const split = splitDateTime(stored);
      editedDate = split.dateValue;
      shownTime = stored.includes('T') ? split.timeValue : '08:00';
    }
  } else {
    editedDate = stored ? normalizeIsoDate(stored.slice(0, 10)) : '';
    shownTime = timeValue ?? '';
  }

  const placeholderText = placeholder ?? t('datePicker.placeholder');
  const parts = placeholderText.split('/');
  const placeholders: Segments = parts.length === 3 ? [parts[0]!, parts[1]!, parts[2]!] : ['jj', 'mm', 'aa'];

  const [segments, setSegments] = useState<Segments | null>(null);
  const [active, setActive] = useState(0);
  const [pending, setPending] = useState(false);
  const [editing, setEditing] = useState(false);
  const [localError, setLocalError] = useState<string | undefined>(undefined);
  const [calendar, setCalendar] = useState(false);
  // A stored date changed from outside (a rule, another window, a revert) while the field is
  // not being edited drops the entry and its error; the echo of this field's own commit
  // (the clear that follows an invalid entry) does not.
  // While the field has the focus but nothing was typed into it yet, such a change (a date
  // computed from another field, set as the focus arrived) replaces the shown segments, so that
  // leaving the field writes nothing back.
  const lastDate = useRef(editedDate);
  const committed = useRef<string | null>(null);
  const typed = useRef(false);
  if (editedDate !== lastDate.current) {
    lastDate.current = editedDate;
    const own = committed.current === editedDate;
    committed.current = null;
    if (!own && editing && !typed.current) {
      setSegments(segmentsOf(editedDate));
      setLocalError(undefined);
    } else if (!own && !editing && (segments !== null || localError !== undefined)) {
      setSegments(null);
      setLocalError(undefined);
    }
  }

  const input = useRef<HTMLInputElement | null>(null);
  const frame = useRef<HTMLDivElement>(null);
  const popup = useRef<HTMLDivElement>(null);
  const mouseFocus = useRef(false);
  // The last digit moved the entry to the next segment by itself: a separator typed now is
  // that move, not another one ("15/06/2026" typed as written).
  const autoMoved = useRef(false);
  const position = usePopupPosition({ isOpen: calendar, triggerRef: frame, popupWidth: 280, popupHeight: 320, horizontalAlign: popupPosition });
  useOutsidePress(calendar, [frame, popup], () => setCalendar(false));
  useEscapeToClose(calendar, () => {
    // A focus left inside the calendar (its month list) goes back to the field, not to the page.
    if (popup.current?.contains(document.activeElement)) input.current?.focus();
    setCalendar(false);
  });

  const emit = (text: string) => onChange?.({ target: { value: text }, currentTarget: { value: text } });
  const commitDate = (d: string) => {
    if (d === editedDate) return;
    committed.current = d;
    if (state.connected) {
      if (withTime) state.onChange(d ? combineDateTimeInput(d, shownTime || '08:00') : null);
      else state.onChange(d || null);
    } else {
      onDateChange?.(d);
    }
    emit(d);
  };
  const commitTime = (time: string) => {
    if (state.connected) {
      if (editedDate) state.onChange(combineDateTimeInput(editedDate, time));
    } else {
      onTimeChange?.(time);
    }
  };

  /**
   * Puts segments on screen and, with `write`, commits them when they form a date (or a
   * clear). Typing writes only when the year is typed: a date retyped over another is not
   * written day by day (15/01/25, then 15/06/25, then 15/06/26), only once whole.
   */
  const apply = (next: Segments, nextActive: number, nextPending: boolean, write = true) => {
    typed.current = true;
    setSegments(next);
    setActive(nextActive);
    setPending(nextPending);
    const date = segmentsToDate(next);
    if (write && typeof date === 'string' && !awaitsYear(next, nextActive, nextPending)) {
      setLocalError(undefined);
      commitDate(date);
    }
  };

  const validate = (): boolean => {
    if (!segments || !typed.current) return true;
    const storedSegments = segmentsOf(editedDate);
    if (segments.every((s, i) => s === storedSegments[i])) return true;
    const date = segmentsToDate(segments);
    if (typeof date === 'string') {
      setLocalError(undefined);
      commitDate(date);
      return true;
    }
    setLocalError(t('datePicker.invalidEntry'));
    commitDate('');
    return false;
  };

  const shownSegments = segments !== null && (editing || localError !== undefined);
  const display = shownSegments
    ? segments.map((s, i) => s || placeholders[i]).join('/')
    : formatDateShortYear(localDateOf(editedDate));

  // The active segment's characters are selected while the input has the focus.
  useLayoutEffect(() => {
    const element = input.current;
    if (!element || document.activeElement !== element || !segments) return;
    const [from, to] = segmentRange(segments, placeholders, active);
    element.setSelectionRange(from, to);
  });

  const keyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (view.readOnly) return;
    if (event.ctrlKey || event.metaKey || event.altKey) return;
    const key = event.key;
    if (key === 'Enter') {
      let ok = true;
      if (segments) ok = validate();
      onKeyDown?.(event);
      if (event.defaultPrevented) return;
      if (ok && segments) setSegments(null);
      return;
    }
    if (key === 'Tab') {
      onKeyDown?.(event);
      return;
    }
    const current = segments ?? segmentsOf(editedDate);
    const movedBefore = autoMoved.current;
    autoMoved.current = false;
    if (/^\d$/.test(key)) {
      event.preventDefault();
      const typed = typeDigit(current, active, pending, key);
      autoMoved.current = typed.moved;
      apply(typed.segments, typed.active, typed.pending, active === 2);
    } else if (SEPARATORS.has(key)) {
      event.preventDefault();
      if (!movedBefore && active < 2) {
        // A single digit left by a separator is that day or month: "1/6/26" is 01/06/26.
        const next = [...current] as Segments;
        if (next[active]!.length === 1) next[active] = `0${next[active]}`;
        apply(next, active + 1, false, false);
      }
    } else if (key === 'ArrowRight') {
      event.preventDefault();
      setSegments(current);
      setActive(Math.min(active + 1, 2));
      setPending(false);
    } else if (key === 'ArrowLeft') {
      event.preventDefault();
      setSegments(current);
      setActive(Math.max(active - 1, 0));
      setPending(false);
    } else if (key === 'Home' || key === 'End') {
      event.preventDefault();
      setSegments(current);
      setActive(key === 'Home' ? 0 : 2);
      setPending(false);
    } else if (key === 'ArrowUp' || key === 'ArrowDown') {
      event.preventDefault();
      typed.current = true;
      setSegments(stepSegment(current, active, key === 'ArrowUp' ? 1 : -1, new Date()));
      setPending(false);
    } else if (key === 'Backspace' || key === 'Delete') {
      event.preventDefault();
      typed.current = true;
      const segment = current[active]!;
      if (segment === '') {
        setSegments(current);
        setActive(Math.max(active - 1, 0));
        setPending(false);
      } else {
        const next = [...current] as Segments;
        next[active] = segment.slice(0, -1);
        setSegments(next);
        setPending(next[active]!.length === 1);
      }
    } else if (key === 'Escape') {
      event.preventDefault();
      setCalendar(false);
      apply(['', '', ''], 0, false);
    } else if (key.length === 1) {
      event.preventDefault();
    }
    onKeyDown?.(event);
  };

  const paste = (event: ClipboardEvent<HTMLInputElement>) => {
    event.preventDefault();
    if (view.readOnly) return;
    const spread = segmentsFromDigits(event.clipboardData.getData('text'));
    if (spread) apply(spread, 2, false);
  };

  const pickToday = () => {
    if (view.readOnly) return;
    let today = toIsoDateString(new Date());
    if (minDate && today < minDate) today = minDate;
    if (maxDate && today > maxDate) today = maxDate;
    apply(segmentsOf(today), 2, false);
  };

  const setRef = (element: HTMLInputElement | null) => {
    input.current = element;
    if (typeof inputRef === 'function') inputRef(element);
    else if (inputRef) (inputRef as { current: HTMLInputElement | null }).current = element;
  };

  if (view.hidden) return null;
  const error = localError ?? (editing ? undefined : view.error);
  const modified = props.isModified ?? (!error && state.isModified);
  const width = WIDTH_CLASS.test(className) ? className : `w-full ${className}`;
  const aria = { ...fieldControlAria(view.ids, { label: view.label, error, tooltip: view.tooltip, readOnly: view.readOnly }), 'aria-label': view.label ? undefined : props.ariaLabel };
  const dateInput = view.readOnly ? (
    <input
      ref={setRef}
      type="text"
      {...aria}
      className={`input ${inputSizeClass(inputSize)} w-full`}
      value={formatDateShortYear(localDateOf(editedDate))}
      readOnly
      onClick={(event) => event.currentTarget.select()}
    />
  ) : (
    <div ref={frame} className="relative w-full">
      <input
        ref={setRef}
        type="text"
        inputMode="numeric"
        {...aria}
        autoComplete="off"
        spellCheck={false}
        className={`input ${inputSizeClass(inputSize)} w-full pr-8`}
        value={display}
        placeholder={placeholderText}
        title={t('datePicker.doubleClick')}
        onMouseDown={() => {
          mouseFocus.current = document.activeElement !== input.current;
        }}
        onFocus={() => {
          typed.current = false;
          autoMoved.current = false;
          setEditing(true);
          const fresh = segments ?? segmentsOf(editedDate);
          setSegments(fresh);
          setPending(false);
          if (!mouseFocus.current) setActive(0);
        }}
        onClick={(event) => {
          mouseFocus.current = false;
          autoMoved.current = false;
          const current = segments ?? segmentsOf(editedDate);
          // A click into an empty field starts at the day, wherever it lands on the placeholder:
          // the date is then typed as it is written.
          const empty = current.every((segment) => segment === '');
          setActive(empty ? 0 : segmentAtCaret(current, placeholders, event.currentTarget.selectionStart ?? 0));
          setPending(false);
        }}
        onBlur={() => {
          const ok = validate();
          setEditing(false);
          if (ok) setSegments(null);
        }}
        onKeyDown={keyDown}
        onPaste={paste}
        onDoubleClick={pickToday}
        onChange={(event) => {
          // A change that does not come from the keys above (an automatic fill, or a text the
          // browser inserted over the selected segment).
          const current = segments ?? segmentsOf(editedDate);
          const [selected] = segmentRange(current, placeholders, active);
          const target = event.target;
          const spread = segmentsFromChange(display, target.value, selected, target.selectionEnd ?? target.value.length);
          if (spread) apply(spread, active, false);
        }}
      />
      <button
        type="button"
        className="btn btn-ghost btn-xs btn-square absolute right-1 top-1/2 -translate-y-1/2"
        title={t('datePicker.openCalendar')}
        aria-label={t('datePicker.openCalendar')}
        onMouseDown={(event) => event.preventDefault()}
        onClick={() => setCalendar((open) => !open)}
      >
        <CalendarDays className="h-4 w-4" aria-hidden="true" />
      </button>
      {calendar &&
        position &&
        createPortal(
          <div ref={popup} className="rounded-box border border-base-300 bg-base-100 shadow-lg" style={{ ...position.style, ...FLOATING_POPUP_STYLE }}>
            <MonthCalendar
              selected={editedDate}
              minDate={minDate}
              maxDate={maxDate}
              onPick={(day) => {
                setSegments(null);
                setLocalError(undefined);
                commitDate(day);
                setCalendar(false);
              }}
            />
          </div>,
          document.body,
        )}
    </div>
  );

  return (
    <FieldFrame
      field={field}
      label={view.label}
      error={error}
      isModified={modified}
      tooltip={view.tooltip}
      span={span}
      className={width}
      ids={view.ids}
    >
      {withTime ? (
        <div className={`flex gap-1 ${view.readOnly ? 'opacity-90' : ''}`}>
          <div className="min-w-0 flex-1">{dateInput}</div>
          <TextInput
            type="time"
            className="w-[6rem] shrink-0"
            inputSize={inputSize}
            value={shownTime}
            ariaLabel={view.label ? `${view.label}, ${t('datePicker.time')}` : t('datePicker.time')}
            readOnly={view.readOnly}
            isModified={modified}
            onChange={(time) => commitTime(time ?? '')}
          />
        </div>
      ) : (
        dateInput
      )}
    </FieldFrame>
  );
}

