import { type KeyboardEvent, type MouseEvent, type Ref, useEffect, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import type { FieldControlProps } from '../form/FieldControlProps';
import { parseTimeInput } from '../dates/parseTimeInput';
import { trimTimeToMinutes } from '../dates/trimTimeToMinutes';
import { DropdownList } from '../options/DropdownList';
import { useDebouncedValue } from '../popup/useDebouncedValue';
import { useOutsidePress } from '../popup/useOutsidePress';
import { FLOATING_POPUP_STYLE } from '../hooks/FLOATING_POPUP_STYLE';
import { usePopupPosition } from '../hooks/usePopupPosition';
import { keepKeysInField } from '../sheet/keepKeysInField';
import { ExpandButton } from './ExpandButton';
import { ExpandTextEditor } from './ExpandTextEditor';
import { FieldFrame } from './FieldFrame';
import { fieldControlAria } from './fieldControlAria';
import { frameProps } from './frameProps';
import { inputSizeClass } from './inputSizeClass';
import { selectAllOnFocus } from './selectAllOnFocus';
import { useFieldPresentation } from './useFieldPresentation';
import { useInterfaceTranslation } from '../hooks/useInterfaceTranslation';

export interface TextInputProps extends FieldControlProps<string | null> {
  /** "time" switches to clock-time entry ("8h" → 08:00). */
  type?: 'text' | 'time';
  /** Turns on suggestions: called with the debounced typed text (never empty). */
  onSearch?: (text: string) => void;
  debounceMs?: number;
  suggestions?: string[];
  isSearching?: boolean;
  inputRef?: Ref<HTMLInputElement>;
  /** Writes at every keystroke instead of on loss of focus. */
  immediateChange?: boolean;
  /** "bare": the input alone (table cells). */
  variant?: 'default' | 'bare';
  onKeyDown?: (event: KeyboardEvent<HTMLInputElement>) => void;
  onClick?: (event: MouseEvent<HTMLInputElement>) => void;
  /** Offers the enlarged editor. */
  expandable?: boolean;
  onSuggestionSelect?: (text: string) => void;
  uppercase?: boolean;
  /** 0: no limit. */
  maxLength?: number;
  /** The input's name where no label is shown (the time beside a date). */
  ariaLabel?: string;
}

/**
 * The single-line text field (also clock times). By default it keeps what is typed and
 * writes it on loss of focus or Enter (an emptied bound field writes null); an unreadable
 * clock time restores the previous value.
 */
export function TextInput(props: TextInputProps) {
  const {
    field,
    value,
    onChange,
    placeholder,
    inputSize = 'sm',
    className = 'w-full',
    span,
    type = 'text',
    onSearch,
    debounceMs = 300,
    suggestions = [],
    isSearching = false,
    inputRef,
    immediateChange = false,
    variant = 'default',
    onKeyDown,
    onClick,
    expandable = false,
    onSuggestionSelect,
    uppercase = false,
    maxLength = 0,
    ariaLabel,
  } = props;
  const { t } = useInterfaceTranslation('controls');
  const view = useFieldPresentation(props);
  const { state } = view;
  const time = type === 'time';
  const raw = state.connected ? state.value : value;
  const text = raw === null || raw === undefined ? '' : String(raw);
  const shown = time ? (text ? trimTimeToMinutes(text) : '') : text;

  const write = (next: string) => {
    if (state.connected) state.onChange(next === '' ? null : next);
    else onChange?.(next);
  };

  const [buffer, setBuffer] = useState(shown);
  const typing = useRef(false);
  const [lastShown, setLastShown] = useState(shown);
  if (shown !== lastShown) {
    setLastShown(shown);
    if (!(immediateChange && typing.current)) setBuffer(shown);
  }

  const transform = (next: string) => {
    if (time) return next;
    let out = uppercase ? next.toUpperCase() : next;
    if (maxLength > 0) out = out.slice(0, maxLength);
    return out;
  };

  const [open, setOpen] = useState(false);
  const [expanded, setExpanded] = useState(false);
  const own = useRef<HTMLInputElement | null>(null);
  const list = useRef<HTMLDivElement>(null);
  const searchText = immediateChange ? shown : buffer;
  const debounced = useDebouncedValue(searchText, debounceMs);
  const searching = onSearch !== undefined;
  const lastSearch = useRef<string | null>(null);
  useEffect(() => {
    if (!searching || !debounced || !typing.current) return;
    if (lastSearch.current === debounced) return;
    lastSearch.current = debounced;
    onSearch?.(debounced);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [debounced, searching]);
  const position = usePopupPosition({ isOpen: open && searching, triggerRef: own, popupWidth: 280, popupHeight: 200 });
  useOutsidePress(open, [own, list], () => setOpen(false));

  const commit = () => {
    typing.current = false;
    if (immediateChange) {
      setBuffer(shown);
      return;
    }
    let next = buffer;
    if (time) {
      const read = parseTimeInput(buffer);
      next = read === null ? shown : read;
      setBuffer(next);
    }
    if (next !== shown) write(next);
  };

  const onInput = (next: string) => {
    typing.current = true;
    const out = transform(next);
    setBuffer(out);
    if (searching) setOpen(out !== '');
    if (immediateChange) {
      if (time) write(parseTimeInput(out) ?? '');
      else write(out);
    }
  };

  const choose = (choice: string) => {
    setBuffer(choice);
    setOpen(false);
    typing.current = false;
    if (choice !== shown) write(choice);
    onSuggestionSelect?.(choice);
  };

  // The focus stays in the input while suggestions are open: the arrows, and Enter on a
  // highlighted suggestion, are handed to the option list.
  const toList = (key: string) => {
    list.current
      ?.querySelector('[data-dropdown-list]')
      ?.dispatchEvent(new window.KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));
  };
  const keyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (searching && event.key !== 'Enter' && event.key !== 'Escape') keepKeysInField(event);
    onKeyDown?.(event);
    if (event.defaultPrevented) return;
    if (open && searching && (event.key === 'ArrowDown' || event.key === 'ArrowUp')) {
      event.preventDefault();
      toList(event.key);
      return;
    }
    if (open && searching && event.key === 'Escape') {
      setOpen(false);
      return;
    }
    if (event.key === 'Enter') {
      if (open && searching && list.current?.querySelector('[data-highlighted]')) {
        event.preventDefault();
        toList('Enter');
        return;
      }
      setOpen(false);
      event.currentTarget.blur();
    } else if (event.key === 'Escape' && immediateChange) {
      typing.current = false;
      setBuffer(shown);
    }
  };

  const setRef = (element: HTMLInputElement | null) => {
    own.current = element;
    if (typeof inputRef === 'function') inputRef(element);
    else if (inputRef) (inputRef as { current: HTMLInputElement | null }).current = element;
  };

  const input = (
    <input
      ref={setRef}
      type="text"
      {...(variant === 'bare' ? {} : fieldControlAria(view.ids, view))}
      aria-label={ariaLabel}
      className={variant === 'bare' ? className : `input ${inputSizeClass(inputSize)} w-full ${view.label ? 'pt-1' : ''}`}
      value={buffer}
      placeholder={placeholder ?? (time ? 'HH:MM' : undefined)}
      readOnly={view.readOnly}
      maxLength={maxLength > 0 && !time ? maxLength : undefined}
      onChange={(event) => onInput(event.target.value)}
      onBlur={commit}
      onKeyDown={keyDown}
      onClick={(event) => {
        if (view.readOnly || time) selectAllOnFocus(event);
        if (searching) event.stopPropagation();
        onClick?.(event);
      }}
    />
  );
  // The suggestions float under the input, in the bare form too (a table's edit bar).
  const popup =
    open &&
    searching &&
    position &&
    createPortal(
      <div
        ref={list}
        className="rounded-box border border-base-300 bg-base-100 p-1 shadow-lg"
        style={{ ...position.style, ...FLOATING_POPUP_STYLE, minWidth: 200, maxWidth: 300, width: own.current?.offsetWidth }}
        onMouseDown={(event) => event.preventDefault()}
        data-suggestions=""
      >
        <DropdownList
          options={suggestions.map((s) => ({ value: s, label: s }))}
          showSearch={false}
          autoFocusSearch={false}
          isLoading={isSearching}
          emptyMessage={t('input.noSuggestion')}
          onSelect={(v) => choose(String(v))}
          onRequestClose={() => setOpen(false)}
        />
      </div>,
      document.body,
    );
  if (view.hidden) return null;
  if (variant === 'bare')
    return (
      <>
        {input}
        {popup}
      </>
    );

  const editable = !view.readOnly;
  return (
    <FieldFrame {...frameProps(view, field, span, className)}>
      {input}
      {expandable && editable && <ExpandButton className="right-1 top-1/2 -translate-y-1/2" onClick={() => setExpanded(true)} />}
      {popup}
      {expandable && (
        <ExpandTextEditor
          isOpen={expanded}
          title={view.label ?? t('expand.textTitle')}
          initial={buffer}
          onCancel={() => setExpanded(false)}
          onConfirm={(edited) => {
            setExpanded(false);
            setBuffer(edited);
            if (edited !== shown) write(edited);
          }}
        />
      )}
    </FieldFrame>
  );
}
