import { Check } from 'lucide-react';
import { type KeyboardEvent, type ReactNode, type UIEvent, useEffect, useId, useLayoutEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { DropdownOption } from './DropdownOption';
import { type DropdownEffect, type DropdownKeyEvent, INITIAL_DROPDOWN_KEYS, reduceDropdownKeys } from './dropdownKeys';

export interface DropdownListProps {
  options: readonly DropdownOption[];
  renderOption?: (option: DropdownOption, state: { selected: boolean; highlighted: boolean }) => ReactNode;
  /** Shown only when `onSearchChange` is also given. Default true. */
  showSearch?: boolean;
  searchQuery?: string;
  onSearchChange?: (text: string) => void;
  searchPlaceholder?: string;
  /** Focus the search box (or the list) on opening. Default true. */
  autoFocusSearch?: boolean;
  inputSize?: 'xs' | 'sm' | 'md' | 'lg';
  searchLoading?: boolean;
  /** Results for the current search text are on their way. */
  resultsPending?: boolean;
  selectedValue?: DropdownOption['value'];
  onSelect?: (value: DropdownOption['value']) => void;
  multiSelect?: boolean;
  selectedValues?: readonly DropdownOption['value'][];
  onToggle?: (value: DropdownOption['value']) => void;
  onSelectAll?: () => void;
  onDeselectAll?: () => void;
  onConfirm?: () => void;
  confirmLabel?: string;
  onRequestClose?: () => void;
  initialHighlight?: 'first' | 'last';
  onScroll?: (event: UIEvent<HTMLDivElement>) => void;
  isLoading?: boolean;
  isLoadingMore?: boolean;
  header?: ReactNode;
  emptyMessage?: string;
  loadingMessage?: string;
  /** The list's element id (the field that opens it points at it). */
  listId?: string;
  /** The list's name: the field's label. */
  listLabel?: string;
}

const SIZE: Record<string, string> = { xs: 'input-xs', sm: 'input-sm', md: '', lg: 'input-lg' };
const same = (a: unknown, b: unknown) => a !== undefined && a !== null && b !== undefined && b !== null && String(a) === String(b);

/**
 * The content of every floating choice list: an optional search box, a keyboard-navigable
 * list (single choice or check boxes), loading and empty states, and in multi-select mode
 * "Tous", "Aucun" and a confirm button. It holds only its highlight: options, search text,
 * selection and loading belong to the caller, which also places the floating panel. Values
 * are compared as text (5 matches "5").
 */
export function DropdownList(props: DropdownListProps) {
  const {
    options,
    renderOption,
    showSearch = true,
    searchQuery = '',
    onSearchChange,
    searchPlaceholder,
    autoFocusSearch = true,
    inputSize = 'sm',
    searchLoading = false,
    resultsPending = false,
    selectedValue,
    onSelect,
    multiSelect = false,
    selectedValues = [],
    onToggle,
    onSelectAll,
    onDeselectAll,
    onConfirm,
    confirmLabel,
    onRequestClose,
    initialHighlight,
    onScroll,
    isLoading = false,
    isLoadingMore = false,
    header,
    emptyMessage,
    loadingMessage,
  } = props;
  const { t } = useTranslation('controls');
  const [keys, setKeys] = useState(() => ({ ...INITIAL_DROPDOWN_KEYS, pendingInitial: initialHighlight ?? null }));
  const keysRef = useRef(keys);
  keysRef.current = keys;
  const latest = useRef(props);
  latest.current = props;
  const search = useRef<HTMLInputElement>(null);
  const list = useRef<HTMLDivElement>(null);
  const waiting = resultsPending || isLoading;
  const hasSearch = showSearch && onSearchChange !== undefined;

  const run = (event: DropdownKeyEvent) => {
    const p = latest.current;
    const { state, effect } = reduceDropdownKeys(keysRef.current, event, {
      options: p.options,
      multiSelect: p.multiSelect ?? false,
      canSelect: p.onSelect !== undefined,
      waiting: (p.resultsPending ?? false) || (p.isLoading ?? false),
    });
    keysRef.current = state;
    setKeys(state);
    apply(effect);
  };
  const apply = (effect: DropdownEffect) => {
    const p = latest.current;
    if (!effect) return;
    if (effect.type === 'choose') p.onSelect?.(p.options[effect.index]!.value);
    else if (effect.type === 'toggle') p.onToggle?.(p.options[effect.index]!.value);
    else if (effect.type === 'confirm') p.onConfirm?.();
    else if (effect.type === 'close') p.onRequestClose?.();
  };

  // A replaced options list clears the highlight (and may serve a pending initial highlight
  // or a pending Enter); the end of a wait serves a pending Enter.
  const firstOptions = useRef(true);
  useLayoutEffect(() => {
    if (firstOptions.current && options.length === 0) return;
    firstOptions.current = false;
    run({ type: 'options' });
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [options]);
  useEffect(() => {
    if (!waiting) run({ type: 'settled' });
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [waiting]);

  useEffect(() => {
    if (!autoFocusSearch) return;
    if (search.current) {
      const input = search.current;
      input.focus();
      input.setSelectionRange(input.value.length, input.value.length);
    } else {
      list.current?.focus();
    }
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  useEffect(() => {
    if (keys.highlight === null) return;
    const element = list.current?.querySelector<HTMLElement>(`[data-option-index="${keys.highlight}"]`);
    element?.scrollIntoView?.({ block: 'nearest' });
  }, [keys.highlight]);

  const onKeyDown = (event: KeyboardEvent) => {
    const map: Record<string, DropdownKeyEvent['type']> = { ArrowDown: 'down', ArrowUp: 'up', Enter: 'enter', Escape: 'escape' };
    const type = map[event.key];
    if (!type) return;
    if (type === 'escape' && !onRequestClose) return;
    if (type === 'enter' && !multiSelect && !onSelect) return;
    event.preventDefault();
    run({ type } as DropdownKeyEvent);
  };

  const selectedCount = selectedValues.length;
  const ownId = useId();
  const listElementId = props.listId ?? `${ownId}list`;
  const optionId = (index: number) => `${listElementId}-${index}`;
  const active = keys.highlight !== null && keys.highlight < options.length ? optionId(keys.highlight) : undefined;
  return (
    <div className="flex flex-col gap-1" onKeyDown={onKeyDown} data-dropdown-list="">
      {header && <div className="px-2 pt-1 text-xs opacity-60">{header}</div>}
      {hasSearch && (
        <label className={`input ${SIZE[inputSize] ?? ''} flex w-full items-center gap-2`}>
          <input
            ref={search}
            type="text"
            className="grow"
            aria-controls={listElementId}
            aria-activedescendant={active}
            value={searchQuery}
            placeholder={searchPlaceholder ?? t('dropdown.searchPlaceholder')}
            onChange={(event) => {
              run({ type: 'typed' });
              onSearchChange?.(event.target.value);
            }}
          />
          {searchLoading && <span className="loading loading-spinner loading-xs" />}
        </label>
      )}
      {multiSelect && onSelectAll && onDeselectAll && (
        <div className="flex gap-1 px-1">
          <button type="button" className="btn btn-ghost btn-xs" onClick={onSelectAll}>
            {t('dropdown.all')}
          </button>
          <button type="button" className="btn btn-ghost btn-xs" onClick={onDeselectAll}>
            {t('dropdown.none')}
          </button>
        </div>
      )}
      <div ref={list} className="max-h-[250px] overflow-y-auto outline-none" tabIndex={-1} role="listbox" id={listElementId} aria-label={props.listLabel ?? searchPlaceholder ?? t('dropdown.choices')} aria-multiselectable={multiSelect || undefined} aria-activedescendant={hasSearch ? undefined : active} onScroll={onScroll}>
        {isLoading ? (
          <div className="flex items-center justify-center gap-2 p-3 text-sm opacity-70">
            <span className="loading loading-spinner loading-sm" />
            {loadingMessage ?? t('dropdown.loading')}
          </div>
        ) : options.length === 0 ? (
          <div className="p-3 text-center text-sm opacity-60" data-dropdown-empty="">
            {emptyMessage ?? t('dropdown.empty')}
          </div>
        ) : (
          options.map((option, index) => {
            const highlighted = keys.highlight === index;
            const selected = multiSelect ? selectedValues.some((v) => same(v, option.value)) : same(selectedValue, option.value);
            const common = {
              id: optionId(index),
              'data-option-index': index,
              'data-highlighted': highlighted || undefined,
              onMouseEnter: () => run({ type: 'point', index }),
            };
            if (multiSelect) {
              // The option carries the choice (a click toggles it); the box is only its picture,
              // so the option holds no control of its own.
              return (
                <div
                  key={`${String(option.value)}-${index}`}
                  {...common}
                  role="option"
                  aria-selected={selected}
                  aria-disabled={option.disabled || undefined}
                  className={`flex cursor-pointer items-center gap-2 rounded px-2 py-1 text-sm ${highlighted ? 'bg-base-200' : ''} ${
                    option.disabled ? 'pointer-events-none opacity-50' : ''
                  }`}
                  onMouseDown={(event) => event.preventDefault()}
                  onClick={() => !option.disabled && onToggle?.(option.value)}
                >
                  {/* The theme's check box draws its tick only for a checked input: this one draws its own. */}
                  <span
                    className={`flex size-4 shrink-0 items-center justify-center rounded border ${selected ? 'border-primary bg-primary text-primary-content' : 'border-base-content/30'}`}
                    aria-hidden="true"
                    data-checked={selected || undefined}
                  >
                    {selected && <Check className="size-3" />}
                  </span>
                  {renderOption ? renderOption(option, { selected, highlighted }) : <span className="truncate">{option.label}</span>}
                </div>
              );
            }
            return (
              <button
                key={`${String(option.value)}-${index}`}
                {...common}
                type="button"
                role="option"
                aria-selected={selected}
                disabled={option.disabled}
                className={`flex w-full items-center gap-2 rounded px-2 py-1 text-left text-sm ${highlighted ? 'bg-base-200' : ''} ${
                  selected ? 'font-medium text-primary' : ''
                } ${option.disabled ? 'cursor-default opacity-50' : ''}`}
                onMouseDown={(event) => event.preventDefault()}
                onClick={() => !option.disabled && onSelect?.(option.value)}
              >
                {renderOption ? (
                  renderOption(option, { selected, highlighted })
                ) : (
                  <>
                    {option.icon}
                    <span className="truncate">{option.label}</span>
                    {selected && <Check className="ml-auto h-3 w-3" aria-hidden="true" />}
                  </>
                )}
              </button>
            );
          })
        )}
        {isLoadingMore && (
          <div className="flex justify-center p-1">
            <span className="loading loading-spinner loading-xs" />
          </div>
        )}
      </div>
      {multiSelect && onConfirm && (
        <button type="button" className="btn btn-primary btn-sm w-full" onClick={onConfirm}>
          {confirmLabel ?? t('dropdown.apply')}
          {selectedCount > 0 && <span className="badge badge-sm">{selectedCount}</span>}
        </button>
      )}
    </div>
  );
}
