import { useCallback, useEffect, useMemo, useRef, useState, useSyncExternalStore } from 'react';
import type { EntityRecord, FilterGroup, PageAnswer } from '../../core/coreTypes';
import type { FilterNode } from '../../core/types/sales';
import { useDebouncedValue } from '../popup/useDebouncedValue';
import type { SearchSource } from './SearchSource';
import * as coreOps from '../../core/ops.generated';

export interface GenericSearchOptions {
  initialQuery?: string;
  debounceMs?: number;
  searchLimit?: number;
  /** Page size of a search without text (searchLimit when absent). */
  initialLimit?: number;
  searchFieldNames?: readonly string[];
  enabled?: boolean;
  additionalConditions?: readonly unknown[];
  relations?: string[];
  /** Records listed first when there is no text (the chosen values of a multi-select). */
  pinnedIds?: readonly string[];
  pinnedIdField?: string;
}

export interface GenericSearch {
  items: EntityRecord[];
  isSearching: boolean;
  isSearchPending: boolean;
  isLoadingMore: boolean;
  hasMore: boolean;
  loadMore: () => void;
  searchQuery: string;
  setSearchQuery: (text: string) => void;
  clearSearch: () => void;
  error: string | null;
}

interface Results {
  ids: string[];
  pinned: string[];
  searched: string | null;
  total: number | null;
  page: number;
  /** The size of the pages asked for: later pages follow the first one's size. */
  pageSize: number;
}

const NO_RESULTS: Results = { ids: [], pinned: [], searched: null, total: null, page: 1, pageSize: 0 };
const NO_CONDITIONS: readonly FilterNode[] = [];
const NO_FIELDS: readonly string[] = [];
const NO_IDS: readonly string[] = [];
const noSubscription = () => () => undefined;

/** The text condition of a search: one contains rule, or an "OR" of one per field. */
function textCondition(text: string, fields: readonly string[]): FilterNode | null {
  if (fields.length === 0) {
    console.warn('useGenericSearch: No searchFieldName(s) provided, searching without text filter');
    return null;
  }
  const rules = fields.map((f) => coreOps.rule(f, text, { isExact: false }));
  return rules.length === 1 ? rules[0]! : coreOps.or(...rules);
}

function andOf(conditions: readonly FilterNode[]): FilterGroup | null {
  return conditions.length === 0 ? null : coreOps.flatAnd(conditions);
}

/** One page of a search; a failed query throws, so the records already listed can stay. */
function searchPage(source: SearchSource, pageSize: number, page: number, filterTree: FilterGroup | null, relations: string[] | undefined): Promise<PageAnswer> {
  if (!source.loadPage) return source.getAll!(pageSize, page, filterTree, relations);
  return source.loadPage({ pageSize, page, filterTree, relations }).then(({ answer, error }) => {
    if (error !== undefined) throw new Error(error);
    return answer;
  });
}

/**
 * A server search over one store: the typed text, debounced, searched in the given fields a
 * page at a time; the cached records of the results are handed out, pinned ones first. Only
 * the latest search writes its answer, so a slow early answer never replaces a later one.
 */
export function useGenericSearch(source: SearchSource | undefined, options: GenericSearchOptions = {}): GenericSearch {
  const {
    initialQuery = '',
    debounceMs = 300,
    searchLimit = 15,
    initialLimit,
    searchFieldNames = NO_FIELDS,
    enabled = true,
    additionalConditions = NO_CONDITIONS,
    relations,
    pinnedIds = NO_IDS,
    pinnedIdField,
  } = options;

  const [searchQuery, setSearchQuery] = useState(initialQuery);
  const debounced = useDebouncedValue(searchQuery, debounceMs);
  const [results, setResults] = useState<Results>(NO_RESULTS);
  const [isSearching, setSearching] = useState(false);
  const [isLoadingMore, setLoadingMore] = useState(false);

  const conditionsKey = JSON.stringify(additionalConditions);
  const fieldsKey = JSON.stringify(searchFieldNames);
  const pinnedKey = JSON.stringify(pinnedIds);
  const relationsRef = useRef(relations);
  relationsRef.current = relations;
  const sequence = useRef(0);
  const lastFilter = useRef<FilterGroup | null>(null);
  const loadingMore = useRef(false);
  const resultsRef = useRef(results);
  resultsRef.current = results;

  // Other conditions make the previous results meaningless: forget them before searching.
  const previousConditions = useRef(conditionsKey);
  if (previousConditions.current !== conditionsKey) {
    previousConditions.current = conditionsKey;
    if (results !== NO_RESULTS) setResults(NO_RESULTS);
  }

  useEffect(() => {
    if (!enabled || !source?.getAll) return;
    const getAll = (size: number, page: number, filter: FilterGroup | null, rels: string[] | undefined) => searchPage(source, size, page, filter, rels);
    const text = debounced.trim();
    const conditions = JSON.parse(conditionsKey) as FilterNode[];
    const fields = JSON.parse(fieldsKey) as string[];
    const pinned = JSON.parse(pinnedKey) as string[];
    const textRule = text ? textCondition(text, fields) : null;
    const filter = andOf(textRule === null ? conditions : [...conditions, textRule]);
    lastFilter.current = filter;
    const run = ++sequence.current;
    setSearching(true);
    const limit = text ? searchLimit : (initialLimit ?? searchLimit);
    const rels = relationsRef.current;
    const main = getAll(limit, 1, filter, rels);
    let pinnedQuery: Promise<string[]> = Promise.resolve([]);
    if (!text && pinnedIdField && pinned.length > 0) {
      const inRule = coreOps.ruleIn(pinnedIdField, pinned)!;
      pinnedQuery = getAll(pinned.length, 1, andOf([...conditions, inRule]), rels).then((answer) => {
        const found = new Set(answer.itemIds);
        return pinned.filter((id) => found.has(id));
      });
    }
    Promise.all([main, pinnedQuery])
      .then(([answer, pinnedFound]) => {
        if (run !== sequence.current) return;
        setResults({ ids: answer.itemIds, pinned: pinnedFound, searched: text, total: answer.totalItems, page: 1, pageSize: limit });
      })
      .catch((error: unknown) => {
        console.error('Error searching items:', error);
        // The choices already found stay; the failed text is no longer awaited.
        if (run === sequence.current) setResults((r) => ({ ...r, searched: text }));
      })
      .finally(() => {
        if (run === sequence.current) setSearching(false);
      });
  }, [source, enabled, debounced, searchLimit, initialLimit, conditionsKey, fieldsKey, pinnedKey, pinnedIdField]);

  const hasMore = results.total !== null && results.total > results.ids.length;

  const loadMore = useCallback(() => {
    const current = resultsRef.current;
    if (!enabled || !source?.getAll || loadingMore.current) return;
    if (current.total === null || current.total <= current.ids.length) return;
    loadingMore.current = true;
    setLoadingMore(true);
    const run = sequence.current;
    const page = current.page + 1;
    // The next page of the same size: a first page of 200 followed by pages of 15 would ask
    // again for records already listed.
    searchPage(source, current.pageSize || searchLimit, page, lastFilter.current, relationsRef.current)
      .then((answer) => {
        if (run !== sequence.current) return;
        setResults((r) => {
          const seen = new Set(r.ids);
          return { ...r, ids: [...r.ids, ...answer.itemIds.filter((id) => !seen.has(id))], total: answer.totalItems, page };
        });
      })
      .catch((error: unknown) => console.error('Error loading more items:', error))
      .finally(() => {
        loadingMore.current = false;
        setLoadingMore(false);
      });
  }, [enabled, source, searchLimit]);

  // Records change in the cache after the answer (relations, hub): re-read them then.
  const subscribe = useMemo(() => (source?.mirror ? (w: () => void) => source.mirror!.subscribe(w) : noSubscription), [source]);
  const version = () => source?.mirror?.version ?? 0;
  useSyncExternalStore(subscribe, version, version);

  const cache = source?.itemsCache;
  const items: EntityRecord[] = [];
  if (cache) {
    const pinnedSet = new Set(results.pinned);
    for (const id of results.pinned) {
      const record = cache.get(id);
      if (record) items.push(record);
    }
    for (const id of results.ids) {
      if (pinnedSet.has(id)) continue;
      const record = cache.get(id);
      if (record) items.push(record);
    }
  }

  const isSearchPending = searchQuery.trim() !== (results.searched ?? '') || isSearching;
  const clearSearch = useCallback(() => setSearchQuery(''), []);

  return {
    items,
    isSearching,
    isSearchPending,
    isLoadingMore,
    hasMore,
    loadMore,
    searchQuery,
    setSearchQuery,
    clearSearch,
    error: source?.error ?? null,
  };
}
