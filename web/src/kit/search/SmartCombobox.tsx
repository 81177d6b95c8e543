import { ChevronDown } from 'lucide-react';
import {
  type KeyboardEvent,
  type MouseEvent,
  type ReactNode,
  useCallback,
  useEffect,
  useMemo,
  useRef,
  useState,
  useSyncExternalStore,
} from 'react';
import type { EntityRecord } from '../../core/coreTypes';
import { entityRequestBatcher } from '../../data/batching/entityRequestBatcher';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { FieldFrame } from '../fields/FieldFrame';
import { fieldControlAria } from '../fields/fieldControlAria';
import { frameProps } from '../fields/frameProps';
import { selectAllOnFocus } from '../fields/selectAllOnFocus';
import { useFieldPresentation } from '../fields/useFieldPresentation';
import type { DependsOn } from '../hooks/DependsOn';
import { isUuid } from '../hooks/isUuid';
import { useEntityAutocomplete } from '../hooks/useEntityAutocomplete';
import { usePopupPosition } from '../hooks/usePopupPosition';
import { DropdownList } from '../options/DropdownList';
import type { DropdownOption } from '../options/DropdownOption';
import { useOutsidePress } from '../popup/useOutsidePress';
import { fixedOptionValue } from './fixedOptionValue';
import { orderBySnapshot } from './orderBySnapshot';
import { recordLinks } from './recordLinks';
import { useInterfaceTranslation } from '../hooks/useInterfaceTranslation';

type OptionValue = DropdownOption['value'];

export interface SmartComboboxProps {
  value?: unknown;
  onChange?: (value: unknown) => void;
  options?: readonly DropdownOption[];
  storeName?: string;
  getOptions?: () => Promise<readonly { label: string; value: OptionValue }[]>;
  queryConditions?: readonly unknown[] | null;
  searchFields?: readonly string[];
  labelField?: string;
  maxPreloadItems?: number;
  dependsOn?: DependsOn;
  relations?: string[];
  /** Gets the option, or in store mode the whole record. */
  renderOption?: (item: DropdownOption | EntityRecord) => ReactNode;
  renderSelected?: (record: EntityRecord) => ReactNode;
  /** A text field with proposals: a choice writes the option's label, typing writes the text. */
  freeText?: boolean;
  multiSelect?: boolean;
  values?: readonly OptionValue[];
  onValuesChange?: (values: OptionValue[]) => void;
  renderSelectedValues?: (values: readonly OptionValue[]) => ReactNode;
  placeholder?: string;
  inputSize?: 'xs' | 'sm' | 'md' | 'lg';
  className?: string;
  allowClear?: boolean;
  clearLabel?: string;
  readOnly?: boolean;
  readOnlyReason?: string;
  autoFocus?: boolean;
  dropdownPosition?: 'bottom' | 'right';
  field?: string;
  itemId?: string;
  parentStoreName?: string;
  error?: string;
  label?: string;
  span?: number;
  isModified?: boolean;
}

const BUTTON_SIZE: Record<string, string> = { xs: 'btn-xs', sm: 'btn-sm', md: '', lg: 'btn-lg' };
const INPUT_SIZE: Record<string, string> = { xs: 'input-xs', sm: 'input-sm', md: '', lg: 'input-lg' };
const NO_VALUES: readonly OptionValue[] = [];
const NO_OPTIONS: DropdownOption[] = [];
const CLEAR = '';
const isBlank = (v: unknown) => v === null || v === undefined || v === '';
const same = (a: unknown, b: unknown) => !isBlank(a) && !isBlank(b) && String(a) === String(b);

/**
 * The kit's select: fixed options, options loaded once, or the records of a store (the value
 * is the record's id), single or multiple. A store field loads nothing until first opened;
 * the labels of chosen records that are not cached come through the request batcher.
 */
export function SmartCombobox(props: SmartComboboxProps) {
  const {
    storeName,
    multiSelect = false,
    values = NO_VALUES,
    onValuesChange,
    inputSize = 'sm',
    className = 'w-full',
    allowClear = true,
    clearLabel = '--',
    dropdownPosition = 'bottom',
    maxPreloadItems = 100,
  } = props;
  const { t } = useInterfaceTranslation('controls');
  const view = useFieldPresentation(props);
  const bound = view.state.connected;
  // A caller that drives the field itself (to act before the write) passes value and onChange.
  const value = props.value !== undefined ? props.value : bound ? view.state.value : undefined;
  const write = props.onChange ?? (bound ? view.state.onChange : undefined);
  const storeMode = storeName !== undefined && storeName !== '';
  const freeText = props.freeText === true && !multiSelect;

  const [open, setOpen] = useState(false);
  const [activated, setActivated] = useState(false);
  const [filterText, setFilterText] = useState('');
  const [highlight, setHighlight] = useState<'first' | 'last' | undefined>(undefined);
  const [snapshot, setSnapshot] = useState<readonly OptionValue[] | null>(null);
  const fieldRef = useRef<HTMLButtonElement>(null);
  const textRef = useRef<HTMLInputElement>(null);
  const valueText = isBlank(value) ? '' : String(value);
  const [draft, setDraft] = useState(valueText);
  useEffect(() => setDraft(valueText), [valueText]);
  const panelRef = useRef<HTMLDivElement>(null);
  const rootRef = useRef<HTMLDivElement>(null);
  const listId = `${view.ids.control}list`;

  const auto = useEntityAutocomplete({
    storeName: storeName ?? '',
    queryConditions: props.queryConditions,
    searchFields: props.searchFields,
    labelField: props.labelField,
    maxPreloadItems,
    value: storeMode && !multiSelect && !freeText && typeof value === 'string' ? value : null,
    dependsOn: props.dependsOn,
    relations: props.relations,
    activated: storeMode && activated,
  });
  const store = storeMode ? getStoreByName(storeName) : undefined;

  // Fixed options: the given list (an empty one keeps the previous), else loaded once.
  const [fixed, setFixed] = useState<readonly DropdownOption[]>(props.options ?? []);
  const [loadingOptions, setLoadingOptions] = useState(false);
  useEffect(() => {
    if (props.options && props.options.length > 0) setFixed(props.options);
  }, [props.options]);
  const getOptions = props.getOptions;
  const asked = useRef(false);
  useEffect(() => {
    if (storeMode || (props.options && props.options.length > 0) || !getOptions || asked.current) return;
    asked.current = true;
    setLoadingOptions(true);
    getOptions()
      .then((items) => setFixed(items.map((i) => ({ label: i.label, value: i.value }))))
      .catch(() => setFixed([]))
      .finally(() => setLoadingOptions(false));
  }, [storeMode, props.options, getOptions]);

  // Chosen records missing from the cache are asked for through the batcher.
  useSyncExternalStore(entityRequestBatcher.subscribe, entityRequestBatcher.getVersion, entityRequestBatcher.getVersion);
  const chosen = multiSelect ? values : isBlank(value) ? NO_VALUES : [value as OptionValue];
  const chosenKey = JSON.stringify(chosen);
  useEffect(() => {
    if (!storeMode || !store || freeText) return;
    const listed = new Set(auto.displayItems.map((r) => String(r.Id)));
    for (const v of JSON.parse(chosenKey) as OptionValue[]) {
      const id = String(v);
      if (isUuid(id) && !listed.has(id) && !store.getById(id)) entityRequestBatcher.requestEntityById(storeName, id);
    }
  }, [storeMode, store, storeName, freeText, chosenKey, auto.displayItems]);

  const storeNotFound = storeMode && !auto.storeExists;
  const warned = useRef(false);
  if (storeNotFound && !warned.current) {
    warned.current = true;
    console.warn(`SmartCombobox: Store "${storeName}" not found`);
  }

  const searchText = storeMode ? auto.searchQuery : filterText;
  const setSearch = storeMode ? auto.handleSearchChange : setFilterText;
  const clearSearch = storeMode ? auto.clearSearch : () => setFilterText('');

  const records = useMemo(() => new Map(auto.displayItems.map((r) => [String(r.Id), r])), [auto.displayItems]);
  // The options are labelled only while the list shows: a closed field (a sheet holds a dozen)
  // labels none of its store's records.
  let listed: DropdownOption[] = NO_OPTIONS;
  if (open) {
    listed = storeMode
      ? auto.displayItems.map((r) => ({ value: String(r.Id), label: auto.getItemLabel(r) }))
      : fixed.filter((o) => !filterText.trim() || o.label.toLowerCase().includes(filterText.trim().toLowerCase()));
    if (multiSelect) listed = orderBySnapshot(listed, snapshot);
    // With nothing else listed the list shows its empty message instead of a lone clear option.
    else if (allowClear && listed.length > 0) listed = [{ value: CLEAR, label: clearLabel }, ...listed];
  }

  const readOnly = view.readOnly;
  const openList = (initial?: 'first' | 'last', text?: string) => {
    if (readOnly) return;
    setActivated(true);
    setHighlight(initial);
    setSnapshot(multiSelect ? [...values] : null);
    if (text !== undefined) setSearch(text);
    setOpen(true);
  };
  const close = useCallback(
    (refocus: boolean) => {
      setOpen(false);
      setSnapshot(null);
      clearSearch();
      if (refocus) (textRef.current ?? fieldRef.current)?.focus();
    },
    [clearSearch],
  );
  useOutsidePress(open, [rootRef, panelRef], () => close(false));
  const placement = usePopupPosition({
    isOpen: open,
    triggerRef: rootRef,
    popupWidth: 320,
    popupHeight: 280,
    horizontalAlign: dropdownPosition === 'right' ? 'right' : 'left',
  });

  const choose = (v: OptionValue) => {
    if (isBlank(v)) write?.(null);
    else if (freeText) {
      const label = listed.find((o) => same(o.value, v))?.label ?? String(v);
      setDraft(label);
      write?.(label);
    } else if (storeMode) write?.(String(v));
    else write?.(fixedOptionValue(v));
    close(true);
  };
  const toggle = (v: OptionValue) => {
    const has = values.some((x) => same(x, v));
    onValuesChange?.(has ? values.filter((x) => !same(x, v)) : [...values, v]);
  };

  useEffect(() => {
    if (props.autoFocus && !readOnly) (textRef.current ?? fieldRef.current)?.focus();
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  const onFieldKeyDown = (event: KeyboardEvent<HTMLButtonElement>) => {
    if (open || event.ctrlKey || event.metaKey || event.altKey) return;
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      openList(event.key === 'ArrowDown' ? 'first' : 'last');
    } else if (event.key.length === 1 && event.key !== ' ') {
      event.preventDefault();
      openList(undefined, event.key);
    }
  };
  // Shift opens the chosen record's sheet, Ctrl the list of the store's entity.
  const onFieldDoubleClick = (event: MouseEvent<HTMLButtonElement>) => {
    if (!storeMode || freeText || (!event.shiftKey && !event.ctrlKey)) return;
    event.preventDefault();
    event.stopPropagation();
    if (event.shiftKey) {
      const id = multiSelect ? (values.length === 1 ? values[0] : null) : (value as OptionValue);
      if (!isBlank(id)) void recordLinks().openSheet(storeName, String(id));
    } else recordLinks().openList(storeName);
  };
  // Free text: the typed text is written on leaving the field or on Enter, Escape restores it.
  const commitDraft = () => {
    if (draft !== valueText) write?.(draft === '' ? null : draft);
  };
  const onTextKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter' && !open) commitDraft();
    else if (event.key === 'Escape' && !open) setDraft(valueText);
    else if (event.key === 'ArrowDown' && !open) {
      event.preventDefault();
      openList('first');
    }
  };
  const onFieldClick = (event: MouseEvent<HTMLButtonElement>) => {
    if (event.ctrlKey || event.shiftKey) return;
    if (open) close(false);
    else openList();
  };
  // The sheet or table behind the field does not react to what happens in it. Escape closes the
  // open list only; with the list closed it goes on to the dialog or sheet around the field.
  const keepKeys = (event: KeyboardEvent) => {
    if (event.key === 'Tab' || event.key === 'Enter' || event.ctrlKey || event.metaKey) return;
    if (event.key === 'Escape' && !open) return;
    event.stopPropagation();
  };

  if (view.hidden) return null;

  const labelOfValue = (v: OptionValue): string => {
    if (storeMode) {
      const record = records.get(String(v)) ?? store?.getById(String(v));
      return record ? auto.getItemLabel(record) : String(v);
    }
    return fixed.find((o) => same(o.value, v))?.label ?? String(v);
  };
  const unavailable = (id: string) => t('entityLabel.unavailable', { id });
  const muted = (text: string) => <span className="opacity-75 truncate">{text}</span>;

  let shown: ReactNode;
  let readOnlyText = '';
  if (freeText) {
    readOnlyText = valueText;
  } else if (multiSelect) {
    readOnlyText = values.map(labelOfValue).join(', ');
    shown =
      values.length === 0 ? (
        muted(props.placeholder ?? t('select.placeholder'))
      ) : props.renderSelectedValues ? (
        props.renderSelectedValues(values)
      ) : (
        <span className="flex items-center gap-1 truncate">
          <span className="badge badge-primary badge-sm">{values.length}</span>
          <span className="truncate">{readOnlyText}</span>
        </span>
      );
  } else if (storeMode) {
    const id = isBlank(value) ? '' : String(value);
    const record = id ? (auto.selectedItem ?? store?.getById(id)) : undefined;
    if (!id) shown = muted(props.placeholder ?? t('select.placeholder'));
    else if (record) {
      readOnlyText = auto.getItemLabel(record);
      shown = props.renderSelected?.(record) ?? props.renderOption?.(record) ?? <span className="truncate">{readOnlyText}</span>;
    } else if (!isUuid(id) || entityRequestBatcher.isUnavailable(storeName, id)) {
      readOnlyText = t('entityLabel.unavailableShort');
      shown = (
        <span className="opacity-50 truncate" title={unavailable(id)} data-unavailable>
          {readOnlyText}
        </span>
      );
    } else {
      readOnlyText = '…';
      shown = <span className="loading loading-dots loading-xs" title={t('entityLabel.loading')} />;
    }
  } else {
    const option = fixed.find((o) => same(o.value, value));
    readOnlyText = option?.label ?? (isBlank(value) ? '' : String(value));
    shown = option ? (
      <span className="flex items-center gap-1.5 truncate">
        {option.icon}
        <span className="font-medium truncate">{option.label}</span>
      </span>
    ) : !isBlank(value) ? (
      <span className="truncate">{String(value)}</span>
    ) : props.placeholder ? (
      muted(props.placeholder)
    ) : null;
  }

  const frame = frameProps(view, props.field, props.span, className);
  if (storeNotFound)
    return (
      <FieldFrame {...frame}>
        <span className="text-xs text-error">{`Store "${storeName}" non trouvé`}</span>
      </FieldFrame>
    );

  if (readOnly)
    return (
      <FieldFrame {...frame}>
        {storeMode && !multiSelect && (props.renderSelected || props.renderOption) && readOnlyText && readOnlyText !== '…' && auto.selectedItem ? (
          <div className={`input ${INPUT_SIZE[inputSize]} w-full flex items-center`} data-readonly>
            {shown}
          </div>
        ) : (
            <input
              {...fieldControlAria(view.ids, view)}
              aria-label={view.label ? undefined : props.placeholder ?? t('select.placeholder')}
              className={`input ${INPUT_SIZE[inputSize]} w-full`}
              readOnly
              value={readOnlyText}
              placeholder={props.placeholder}
              onFocus={selectAllOnFocus}
              onClick={(e) => e.currentTarget.select()}
            />
        )}
      </FieldFrame>
    );

  const serverSearch = storeMode && auto.useDebounceMode;
  const showSearch = !freeText && (storeMode || fixed.length > 5 || filterText !== '');

  return (
    <FieldFrame {...frame}>
      <div ref={rootRef} onKeyDown={keepKeys} onClick={(e) => e.stopPropagation()}>
        {freeText ? (
          <div className="join w-full">
            <input
              ref={textRef}
              {...fieldControlAria(view.ids, view)}
              role="combobox"
              aria-expanded={open}
              aria-controls={open ? listId : undefined}
              aria-autocomplete="list"
              className={`input ${INPUT_SIZE[inputSize]} join-item w-full`}
              value={draft}
              placeholder={props.placeholder}
              onChange={(e) => {
                setDraft(e.target.value);
                setSearch(e.target.value);
              }}
              onBlur={commitDraft}
              onKeyDown={onTextKeyDown}
              data-combobox-text
            />
            <button
              type="button"
              className={`btn ${BUTTON_SIZE[inputSize]} join-item`}
              tabIndex={-1}
              aria-label={t('select.open')}
              onClick={() => (open ? close(false) : openList())}
              data-combobox-toggle
            >
              <ChevronDown className="size-3.5 opacity-60" aria-hidden />
            </button>
          </div>
        ) : (
          <button
            ref={fieldRef}
            type="button"
            {...fieldControlAria(view.ids, view, true)}
            // A combobox takes its name from a label only: an unlabelled one stays a button named by what it shows.
            role={view.label ? 'combobox' : undefined}
            className={`btn ${BUTTON_SIZE[inputSize]} w-full justify-between font-normal`}
            aria-haspopup="listbox"
            aria-expanded={open}
            aria-controls={open ? listId : undefined}
            onClick={onFieldClick}
            onDoubleClick={onFieldDoubleClick}
            onKeyDown={onFieldKeyDown}
            data-combobox
          >
            <span className="min-w-0 flex-1 text-left truncate">{shown}</span>
            {auto.isPreloading || loadingOptions ? <span className="loading loading-spinner loading-xs" /> : <ChevronDown className="size-3.5 opacity-60" aria-hidden />}
          </button>
        )}
        {open && placement && (
          <div
            ref={panelRef}
            className="fixed z-50 w-80 rounded-box border border-base-300 bg-base-100 shadow-lg"
            style={{ ...placement.style, width: 320 }}
            data-combobox-list
          >
            <DropdownList
              listId={listId}
              listLabel={view.label}
              options={listed}
              renderOption={
                props.renderOption
                  ? (o) => (storeMode ? (records.has(String(o.value)) ? props.renderOption!(records.get(String(o.value))!) : o.label) : props.renderOption!(o))
                  : undefined
              }
              showSearch={showSearch}
              searchQuery={searchText}
              onSearchChange={setSearch}
              autoFocusSearch={!freeText}
              searchPlaceholder={serverSearch ? t('select.search') : t('select.filter')}
              inputSize={inputSize}
              searchLoading={auto.isSearching || auto.isPreloading || loadingOptions}
              resultsPending={auto.isResultsPending}
              selectedValue={multiSelect ? undefined : isBlank(value) ? CLEAR : (value as OptionValue)}
              onSelect={multiSelect ? undefined : choose}
              multiSelect={multiSelect}
              selectedValues={values}
              onToggle={toggle}
              onSelectAll={() => onValuesChange?.(listed.map((o) => o.value))}
              onDeselectAll={() => onValuesChange?.([])}
              onConfirm={() => close(true)}
              confirmLabel={t('actions.confirm')}
              onRequestClose={() => close(true)}
              initialHighlight={highlight}
              onScroll={storeMode ? auto.handleListScroll : undefined}
              isLoading={auto.isPreloading || loadingOptions}
              isLoadingMore={auto.isLoadingMore}
              emptyMessage={serverSearch && searchText.trim() === '' ? t('select.searchHint') : t('select.noResult')}
            />
          </div>
        )}
      </div>
    </FieldFrame>
  );
}
