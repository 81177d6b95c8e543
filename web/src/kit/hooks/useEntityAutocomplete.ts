import { type UIEvent, useCallback, useEffect, useMemo, useRef, useState } from 'react';
import type { EntityRecord } from '../../core/coreTypes';
import { entityRequestBatcher } from '../../data/batching/entityRequestBatcher';
import { useStoreCache } from '../../data/hooks/useStoreCache';
import { useStoreSelector } from '../../data/hooks/useStoreSelector';
import { useStoreStatus } from '../../data/hooks/useStoreStatus';
import { getStoreByName } from '../../data/stores/storeRegistry';
import type { DependsOn } from './DependsOn';
import { readFieldPath } from './readFieldPath';
import { useGenericSearch } from './useGenericSearch';
import * as coreOps from '../../core/ops.generated';

export interface EntityAutocompleteOptions {
  storeName: string;
  /** Server-side conditions; null disables the field (no items, no query). */
  queryConditions?: readonly unknown[] | null;
  searchFields?: readonly string[];
  labelField?: string;
  maxPreloadItems?: number;
  value?: string | null;
  dependsOn?: DependsOn;
  relations?: string[];
  /** The field has been opened: before that it loads nothing. */
  activated?: boolean;
}

export interface EntityAutocomplete {
  displayItems: EntityRecord[];
  selectedItem: EntityRecord | undefined;
  getItemLabel: (record: EntityRecord) => string;
  isSearching: boolean;
  isResultsPending: boolean;
  isPreloading: boolean;
  isLoading: boolean;
  useDebounceMode: boolean;
  searchQuery: string;
  handleSearchChange: (text: string) => void;
  clearSearch: () => void;
  hasMore: boolean;
  isLoadingMore: boolean;
  loadMore: () => void;
  handleListScroll: (event: UIEvent<HTMLElement>) => void;
  storeExists: boolean;
}

const SEARCH_DEBOUNCE_MS = 300;
const SEARCH_LIMIT = 15;
const MISSING_VALUE_DELAY_MS = 500;
const SCROLL_MARGIN_PX = 40;
const NOTHING: EntityRecord[] = [];

const isBlank = (v: unknown) => v === null || v === undefined || v === '';
const sameValue = (a: unknown, b: unknown) => !isBlank(a) && !isBlank(b) && String(a) === String(b);

function satisfies(record: EntityRecord, dependsOn: DependsOn | undefined): boolean {
  if (!dependsOn?.field || isBlank(dependsOn.value)) return true;
  const v = record[dependsOn.field];
  return sameValue(v, dependsOn.value) || (dependsOn.includeNull !== false && isBlank(v));
}

// The schemas are fixed: each store's display field is asked of the core once, not by every
// field of a sheet as it mounts.
const displayFields = new Map<string, string>();

function searchFieldsOf(storeName: string, given: readonly string[] | undefined): string[] {
  if (given && given.length > 0) return [...given];
  let field = displayFields.get(storeName);
  if (field === undefined) {
    try {
      const description = coreOps.getSchemaDescription(storeName);
      field = description ? coreOps.displayFieldOf(description) : 'Id';
      displayFields.set(storeName, field);
    } catch {
      // An entity unknown to the schemas is searched by id.
      field = 'Id';
    }
  }
  return [field];
}

function describe(storeName: string, record: EntityRecord): string {
  try {
    return coreOps.describeItem(storeName, record);
  } catch {
    return '';
  }
}

function matchesDisplay(storeName: string, record: EntityRecord, text: string): boolean {
  try {
    return coreOps.matchesDisplaySearch(storeName, record, text);
  } catch {
    return String(record.Id ?? '').toLowerCase().includes(text.toLowerCase());
  }
}

/**
 * The binding of a relation field: a small table is loaded once and searched in the page, a
 * large one (or one with server conditions) is searched on the server 15 records at a time;
 * `dependsOn` narrows both to the records of a parent value. A chosen value missing from the
 * cache is fetched once, a little later, so a label can be shown for it.
 */
export function useEntityAutocomplete(options: EntityAutocompleteOptions): EntityAutocomplete {
  const {
    storeName,
    queryConditions,
    searchFields,
    labelField,
    maxPreloadItems = 100,
    value,
    dependsOn,
    relations,
    activated = true,
  } = options;
  const store = getStoreByName(storeName);
  const disabled = queryConditions === null;
  const hasConditions = Array.isArray(queryConditions) && queryConditions.length > 0;

  const status = useStoreStatus(store);
  const cacheComplete = useStoreSelector(store, (s) => s.isCacheComplete(), Object.is, false);
  const cached = useStoreCache(store);
  const total = status.lastKnownTotalItems;
  const isSmall = total !== null && total <= maxPreloadItems;
  const useDebounceMode = hasConditions || (!cacheComplete && !isSmall);

  const fieldsKey = JSON.stringify(searchFields ?? null);
  const fields = useMemo(() => searchFieldsOf(storeName, searchFields), [storeName, fieldsKey]); // eslint-disable-line react-hooks/exhaustive-deps

  const dependsField = dependsOn?.field;
  const dependsValue = dependsOn?.value;
  const includeNull = dependsOn?.includeNull;
  const additionalConditions = useMemo(() => {
    const list: unknown[] = hasConditions ? [...(queryConditions as unknown[])] : [];
    if (dependsField && !isBlank(dependsValue)) {
      const equal = coreOps.rule(dependsField, String(dependsValue));
      list.push(includeNull === false ? equal : coreOps.or(equal, coreOps.rule(dependsField, null)));
    }
    return list;
  }, [JSON.stringify(queryConditions ?? null), dependsField, dependsValue, includeNull]); // eslint-disable-line react-hooks/exhaustive-deps

  const search = useGenericSearch(store, {
    enabled: activated && !disabled && (hasConditions || !cacheComplete),
    initialLimit: maxPreloadItems,
    debounceMs: SEARCH_DEBOUNCE_MS,
    searchLimit: SEARCH_LIMIT,
    searchFieldNames: fields,
    additionalConditions,
    relations,
  });

  // A small table is loaded whole, once, the first time the field is opened.
  const [isPreloading, setPreloading] = useState(false);
  const preloaded = useRef(false);
  const relationsRef = useRef(relations);
  relationsRef.current = relations;
  const shouldPreload = activated && !disabled && !hasConditions && isSmall && !cacheComplete;
  useEffect(() => {
    if (!shouldPreload || !store || preloaded.current) return;
    preloaded.current = true;
    setPreloading(true);
    store.getAll(maxPreloadItems, 1, null, relationsRef.current).finally(() => setPreloading(false));
  }, [shouldPreload, store, maxPreloadItems]);

  // The chosen record, fetched once when it is not in the cache.
  const selectedItem = value && store ? store.getById(value) : undefined;
  const tried = useRef(new Set<string>());
  const missing = !!value && !!store && !disabled && !selectedItem;
  useEffect(() => {
    if (!missing || !store || !value || tried.current.has(value)) return;
    const timer = setTimeout(() => {
      if (store.getById(value) || tried.current.has(value)) return;
      tried.current.add(value);
      // Through the batcher: a sheet of fields whose records are missing costs one query per
      // store, and a record the label batch is already bringing is not asked for again.
      entityRequestBatcher.requestEntityById(storeName, value, relationsRef.current);
    }, MISSING_VALUE_DELAY_MS);
    return () => clearTimeout(timer);
  }, [missing, store, storeName, value]);

  const [typed, setTyped] = useState('');
  const { setSearchQuery, clearSearch: clearServerSearch, loadMore, hasMore } = search;
  const handleSearchChange = useCallback(
    (text: string) => {
      setTyped(text);
      if (useDebounceMode) setSearchQuery(text);
    },
    [useDebounceMode, setSearchQuery],
  );
  const clearSearch = useCallback(() => {
    setTyped('');
    clearServerSearch();
  }, [clearServerSearch]);
  const handleListScroll = useCallback(
    (event: UIEvent<HTMLElement>) => {
      if (!useDebounceMode) return;
      const el = event.currentTarget;
      if (el.scrollHeight - el.scrollTop - el.clientHeight < SCROLL_MARGIN_PX) loadMore();
    },
    [useDebounceMode, loadMore],
  );

  let displayItems: EntityRecord[] = NOTHING;
  if (store && !disabled) {
    if (useDebounceMode) {
      displayItems = search.items.filter((r) => satisfies(r, dependsOn));
    } else {
      const text = typed.trim().toLowerCase();
      displayItems = cached.filter((r) => {
        if (!satisfies(r, dependsOn)) return false;
        if (!text) return true;
        if (searchFields && searchFields.length > 0)
          return searchFields.some((path) => {
            const v = readFieldPath(r, path);
            return !isBlank(v) && String(v).toLowerCase().includes(text);
          });
        return matchesDisplay(storeName, r, typed.trim());
      });
    }
  }

  const getItemLabel = useCallback(
    (record: EntityRecord) => {
      const own = labelField ? record[labelField] : undefined;
      if (!isBlank(own)) return String(own);
      return describe(storeName, record) || String(record.Id ?? '');
    },
    [labelField, storeName],
  );

  return {
    displayItems,
    selectedItem,
    getItemLabel,
    isSearching: search.isSearching,
    isResultsPending: useDebounceMode && search.isSearchPending,
    isPreloading,
    isLoading: isPreloading || search.isSearching,
    useDebounceMode,
    searchQuery: typed,
    handleSearchChange,
    clearSearch,
    hasMore: useDebounceMode && hasMore,
    isLoadingMore: search.isLoadingMore,
    loadMore,
    handleListScroll,
    storeExists: store !== undefined,
  };
}
