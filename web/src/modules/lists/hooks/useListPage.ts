// The state behind every generic table over an entity store: its configuration, its rows
// (server pages or cached records), the filters, sort and paging, the query's filter tree,
// the modified-rows view, refresh and the store's local editing, handed to the table as
// ready props.
import { useCallback, useMemo, useRef, useState } from 'react';
import { useSameContent } from '../../../utils/useSameContent';
import type { EntityRecord, FilterGroup, FilterNode } from '../../../core/coreTypes';
import { useStoreStatus } from '../../../data/hooks/useStoreStatus';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import type { ActiveFilter } from '../../tables/filters/ActiveFilter';
import { filterContent } from '../../tables/filters/filterContent';
import type { FilterSpec } from '../../tables/filters/FilterSpec';
import { LOCAL_MODIFIED_ROWS_FILTER } from '../../tables/filters/LOCAL_MODIFIED_ROWS_FILTER';
import { useTableDataContext } from '../../tables/server/useTableDataContext';
import { parseCellKey } from '../../tables/utils/parseCellKey';
import { useConfigValue } from '../../userConfig/hooks/useConfigValue';
import { viewPresets } from '../../views/utils/viewPresets';
import type { RowSource } from '../state/RowSource';
import type { SortState } from '../state/SortState';
import type { TablePagination } from '../state/TablePagination';
import { filtersForCore } from '../utils/filtersForCore';
import type { ListCatalog } from '../utils/ListCatalog';
import type { ListFilterCatalog } from '../utils/ListFilterCatalog';
import { useCacheRows } from './useCacheRows';
import { type ApplyViewArgs, firstPageInputs, type ListViewConfig, loadListView, useListViewConfig } from './useListViewConfig';
import { type FirstPageRequest, pageQuery, useStoreRows } from './useStoreRows';
import { LIST_PAGE_SIZE } from '../state/LIST_PAGE_SIZE';
import type { EntityStore } from '../../../data/stores/EntityStore';
import type { ListFilterConfig } from '../utils/ListFilterConfig';
import * as coreOps from '../../../core/ops.generated';

export interface ListPageOptions {
  entityEndpoint: string;
  enableLocalEditing?: boolean;
  onOpenItem?: (record: EntityRecord, activate: boolean) => void;
  source?: RowSource;
  customCatalog?: ListCatalog;
  customFilterCatalog?: ListFilterCatalog;
  /** Applied once the configuration is ready instead of the view's sort; null: no sort. */
  initialSort?: SortState | null;
  /** The configuration read and the first page asked for when the page was mounted (`useListOpening`). */
  opening?: ListOpening;
}

/** A list's configuration, read once, and its first page when it was asked for ahead. */
export interface ListOpening {
  loaded: ReturnType<typeof loadListView>;
  firstPage: FirstPageRequest | null;
}

export interface ListTableProps {
  entityName: string;
  onUpdateItem: (id: string, changes: Record<string, unknown>) => void;
  onUpdateItemsBatch: (list: { id: string; updates: Record<string, unknown> }[]) => void;
  isCellModified: (id: string, field: string) => boolean;
  dirtyIds: readonly string[];
  getCachedItem: (id: string) => EntityRecord | undefined;
  showLocks: boolean;
  isCreatedItem?: (id: string) => boolean;
  isMarkedForDeletion?: (id: string) => boolean;
  createdItemIds?: ReadonlySet<string>;
  insertionPositions?: Readonly<Record<string, { afterId: string | null }>>;
  registerInsertion?: (id: string, afterId: string | null) => void;
}

export type ListPage = ReturnType<typeof useListPage>;

function modeValue(mode: string, fromView: boolean): boolean {
  return mode === 'fromView' ? fromView : mode === 'forceOn';
}

function viewSort(config: Pick<ListViewConfig, 'visibleColumns'>): SortState | null {
  return viewPresets.sortFromColumns(config.visibleColumns.map((c) => ({ key: c.key, sortDirection: c.sortDirection })));
}

/** The query's filter tree: the source's own conditions, then the active filters'. */
function filterTreeOf(filterConfig: ListFilterConfig | null, activeFilters: ActiveFilter[], base: readonly FilterNode[]): FilterGroup {
  const converted = filterConfig && activeFilters.length > 0 ? filterConfig.converter(filtersForCore(activeFilters)) : [];
  return { Operator: 'AND', Conditions: [...base, ...converted] };
}

/**
 * The configuration read, and the first page asked for from it (when `askAhead`, which only a
 * list of server pages outside a group's page cache does), before the columns and cells are
 * built and the page renders: the request travels meanwhile. It sends a request: called
 * where React allows side effects (see `useListOpening`), never during a render.
 */
export function openList(options: ListPageOptions, store: EntityStore | undefined, askAhead: boolean): ListOpening {
  const { entityEndpoint: endpoint, source } = options;
  const loaded = loadListView(endpoint, { customCatalog: options.customCatalog, customFilterCatalog: options.customFilterCatalog });
  const inputs = askAhead && store !== undefined ? firstPageInputs(loaded) : null;
  if (inputs === null || store === undefined) return { loaded, firstPage: null };
  const sort = 'initialSort' in options ? (options.initialSort ?? null) : viewSort(inputs);
  const base = source?.type === 'server' ? (source.baseFilterTree?.Conditions ?? []) : [];
  const tree = filterTreeOf(inputs.filterConfig, inputs.activeFilters, base);
  const query = pageQuery(LIST_PAGE_SIZE, 1, tree, inputs.relations, sort, inputs.navigationToStore);
  return { loaded, firstPage: { key: JSON.stringify(query), answer: store.loadPage(query) } };
}

export function useListPage(options: ListPageOptions) {
  const { entityEndpoint: endpoint, enableLocalEditing = false, onOpenItem, source } = options;
  const store = getStoreByName(endpoint);
  if (!store) throw new Error(`Store not found for endpoint: ${endpoint}.`);
  const isCache = source?.type === 'cache';
  const pageCache = useTableDataContext();
  // Taken from the opening the page was mounted with; a later one (another entity) is not.
  const [opening] = useState(() => options.opening ?? null);
  const config = useListViewConfig(endpoint, {
    customCatalog: options.customCatalog,
    customFilterCatalog: options.customFilterCatalog,
    loaded: opening?.loaded,
  });
  const compactMode = useConfigValue('tableCompactMode');
  const locksMode = useConfigValue('tableShowLocksMode');
  const isCompact = modeValue(compactMode, config.isCompact);
  const showLocks = modeValue(locksMode, config.showLocks);

  // ---- Filter fields shown: the user's own, else the last fields the view's filters chose.
  // Followed while rendering, not from an effect: an effect rendered the page and its table
  // once more at every open, to show the same fields.
  const [ownSpecs, setOwnSpecs] = useState<FilterSpec[]>(() => [...config.selectedFilterSpecs]);
  const [followedSpecs, setFollowedSpecs] = useState(config.selectedFilterSpecs);
  if (followedSpecs !== config.selectedFilterSpecs) {
    setFollowedSpecs(config.selectedFilterSpecs);
    if (config.selectedFilterSpecs.length > 0) setOwnSpecs([...config.selectedFilterSpecs]);
  }
  const { filterConfig } = config;
  const filterSpecs = useMemo(() => {
    let shown: FilterSpec[] =
      ownSpecs.length > 0
        ? ownSpecs
        : config.selectedFilterSpecs.length > 0
          ? config.selectedFilterSpecs
          : filterConfig
            ? filterContent.selectDefaultSpecs(filterConfig.specs, filterConfig.defaultFilters)
            : [];
    if (!shown.some((s) => s.key === LOCAL_MODIFIED_ROWS_FILTER.key)) shown = [...shown, LOCAL_MODIFIED_ROWS_FILTER];
    return shown;
  }, [ownSpecs, config.selectedFilterSpecs, filterConfig]);
  const allFilterSpecs = useMemo(() => [...(filterConfig?.specs ?? []), LOCAL_MODIFIED_ROWS_FILTER], [filterConfig]);

  const { applyFilterPreset } = config;
  const handleFilterChange = useCallback(
    (filters: ActiveFilter[], specs?: FilterSpec[] | null, presetId?: string | null) => {
      if (enableLocalEditing) store.clearSavedInsertions();
      const local = filters.find((f) => f.spec.isLocalFilter);
      const kept = local ? [local] : filters;
      if (specs) setOwnSpecs(specs);
      applyFilterPreset(kept, specs, presetId);
    },
    [enableLocalEditing, store, applyFilterPreset],
  );

  // ---- Sort: set once when the configuration is ready, during that same render, so the
  // first page already carries it.
  const [storedSort, setSortState] = useState<SortState | null>(null);
  const sortInitialised = useRef(false);
  // This render already reads the initial sort: the first page is asked for during it.
  let sortState = storedSort;
  if (config.isReady && !sortInitialised.current) {
    sortInitialised.current = true;
    const initial = 'initialSort' in options ? (options.initialSort ?? null) : viewSort(config);
    if (JSON.stringify(initial) !== JSON.stringify(storedSort)) setSortState(initial);
    sortState = initial;
  }
  const onSortChange = useCallback(
    (sort: SortState | null) => {
      if (enableLocalEditing) store.clearSavedInsertions();
      setSortState(sort);
    },
    [enableLocalEditing, store],
  );
  const baseApplyView = config.applyView;
  const applyView = useCallback(
    (args: ApplyViewArgs) => {
      baseApplyView(args);
      setSortState(viewPresets.sortFromColumns(args.columns.map((c) => ({ key: c.key, sortDirection: c.sortDirection }))));
    },
    [baseApplyView],
  );

  // ---- The query's filter tree.
  const baseConditions = source?.type === 'server' ? (source.baseFilterTree?.Conditions ?? []) : [];
  const baseText = JSON.stringify(baseConditions);
  const activeFilters = config.activeFilters;
  const currentFilterTree = useMemo<FilterGroup>(
    () => filterTreeOf(filterConfig, activeFilters, JSON.parse(baseText) as FilterNode[]),
    [filterConfig, activeFilters, baseText],
  );

  // ---- Rows.
  const serverRows = useStoreRows({
    enabled: !isCache,
    endpoint,
    store,
    queryFilterTree: currentFilterTree,
    relations: config.relations,
    navigationToStore: config.navigationToStore,
    sortState,
    isReady: config.isReady,
    pageCache,
    firstPage: opening?.firstPage ?? null,
  });
  const cacheRows = useCacheRows({
    enabled: isCache,
    source: isCache ? source : null,
    store,
    activeFilters,
    sortState,
  });
  const rows = isCache ? cacheRows : serverRows;
  const modifiedOnly = filterContent.isModifiedRowsActive(activeFilters);

  const scopedDirtyIds = rows.scopedDirtyIds;
  const data = useMemo(() => {
    if (!modifiedOnly || isCache) return rows.data;
    const map = new Map<string, EntityRecord>();
    for (const id of scopedDirtyIds) {
      const r = rows.data.get(id) ?? store.getById(id);
      if (r) map.set(id, r);
    }
    return map;
  }, [modifiedOnly, isCache, rows.data, scopedDirtyIds, store]);

  const basePagination = rows.pagination;
  const pagination = useMemo<TablePagination>(() => {
    const moves = enableLocalEditing
      ? {
          goToPage: (p: number) => (store.clearSavedInsertions(), basePagination.goToPage(p)),
          nextPage: () => (store.clearSavedInsertions(), basePagination.nextPage()),
          previousPage: () => (store.clearSavedInsertions(), basePagination.previousPage()),
        }
      : {};
    if (modifiedOnly && !isCache) {
      const ids = [...data.keys()];
      return { ...basePagination, ...moves, displayedItemIds: ids, totalItems: ids.length, totalPages: 1, currentPage: 1 };
    }
    return { ...basePagination, ...moves };
  }, [basePagination, enableLocalEditing, store, modifiedOnly, isCache, data]);

  // ---- Refresh.
  const [refreshing, setRefreshing] = useState(false);
  // Only a list of cached records reads the store's loading flag: a list of server pages knows
  // its own loading, and a flag it does not read would render the whole page again when a page
  // is asked for and again when its answer is applied, each time before the rows are drawn.
  const status = useStoreStatus(isCache ? store : undefined);
  const refreshRows = rows.refresh;
  const onRefresh = useCallback(async () => {
    setRefreshing(true);
    try {
      await refreshRows();
    } finally {
      setRefreshing(false);
    }
  }, [refreshRows]);
  const isRefreshing = refreshing || (isCache ? status.isLoading : basePagination.isLoading);

  // ---- Local editing.
  const getCachedItem = useCallback((id: string) => store.getById(id), [store]);
  const isCellModified = useCallback((id: string, field: string) => store.isFieldModified(id, field), [store]);
  const isMarkedForDeletion = useCallback((id: string) => enableLocalEditing && store.isItemDeleted(id), [enableLocalEditing, store]);
  const isCreatedItem = useCallback((id: string) => enableLocalEditing && store.isItemCreated(id), [enableLocalEditing, store]);
  const revertCells = useCallback(
    (cellKeys: Iterable<string>) => {
      let originals: Record<string, EntityRecord> | null = null;
      const byRow = new Map<string, Record<string, unknown>>();
      for (const key of cellKeys) {
        const cell = parseCellKey(key);
        if (!cell) continue;
        originals ??= coreOps.originalItems(endpoint);
        const loaded = originals[cell.rowKey];
        if (!loaded) continue;
        const updates = byRow.get(cell.rowKey) ?? {};
        updates[cell.columnKey] = loaded[cell.columnKey] ?? null;
        byRow.set(cell.rowKey, updates);
      }
      if (byRow.size === 0) return;
      store.updateItemsLocally([...byRow].map(([id, updates]) => ({ id, updates })));
    },
    [endpoint, store],
  );
  const handleCreateItem = useCallback(
    (initialValues?: Record<string, unknown>): string => {
      if (!enableLocalEditing) throw new Error('enableLocalEditing must be true to use handleCreateItem');
      return store.createItemLocally(initialValues ?? {});
    },
    [enableLocalEditing, store],
  );
  // Read from the store at every render (its sets change in place), kept as the same objects
  // while what they hold is the same: the table rebuilds its displayed rows when they change.
  const createdItemIds = useSameContent(
    enableLocalEditing ? new Set([...store.createdItemIds].filter((id) => data.has(id))) : undefined,
    sameSet,
  );
  const insertionPositions = useSameContent(
    enableLocalEditing
      ? Object.fromEntries(
          Object.entries(store.getInsertionPositions())
            .filter(([id]) => data.has(id))
            .map(([id, p]) => [id, { afterId: p.afterId === '' ? null : p.afterId }]),
        )
      : undefined,
    samePositions,
  );
  const registerInsertion = useCallback((id: string, afterId: string | null) => store.registerInsertion(id, afterId ?? ''), [store]);

  // ---- Opening rows.
  const handleRowDoubleClick = useCallback((record: EntityRecord) => onOpenItem?.(record, true), [onOpenItem]);
  const handleRowMiddleClick = useCallback((record: EntityRecord) => onOpenItem?.(record, false), [onOpenItem]);
  const handleOpenMultiple = useCallback(
    (ids: Iterable<string>) => {
      if (!onOpenItem) return;
      for (const id of [...ids].reverse()) {
        const record = store.getById(id);
        if (record) onOpenItem(record, false);
      }
    },
    [onOpenItem, store],
  );

  const [isConfigModalOpen, setConfigModalOpen] = useState(false);
  const openConfigModal = useCallback(() => setConfigModalOpen(true), []);
  const closeConfigModal = useCallback(() => setConfigModalOpen(false), []);

  const onUpdateItem = useCallback((id: string, changes: Record<string, unknown>) => store.updateItemLocally(id, changes), [store]);
  const onUpdateItemsBatch = useCallback((list: { id: string; updates: Record<string, unknown> }[]) => store.updateItemsLocally(list), [store]);
  const tableProps = useMemo<ListTableProps>(
    () => ({
      entityName: endpoint,
      onUpdateItem,
      onUpdateItemsBatch,
      isCellModified,
      dirtyIds: scopedDirtyIds,
      getCachedItem,
      showLocks,
      ...(enableLocalEditing ? { isCreatedItem, isMarkedForDeletion, createdItemIds, insertionPositions, registerInsertion } : {}),
    }),
    [endpoint, onUpdateItem, onUpdateItemsBatch, isCellModified, scopedDirtyIds, getCachedItem, showLocks, enableLocalEditing, isCreatedItem, isMarkedForDeletion, createdItemIds, insertionPositions, registerInsertion],
  );

  return {
    columns: config.columns,
    hardcodedColumns: config.hardcodedColumns,
    data,
    pagination,
    keyExtractor: keyOf,
    error: config.error,
    isReady: config.isReady,
    sortProps: { sortState, onSortChange },
    applyView,
    isCompact,
    isColored: config.isColored,
    sidebarFilters: config.sidebarFilters,
    showLocks,
    filterSpecs,
    allFilterSpecs,
    filterConfig,
    activeFilters,
    currentFilterTree,
    currentFilterPresetId: config.currentFilterPresetId,
    currentViewId: config.currentViewId,
    handleFilterChange,
    applyFilterPreset,
    isConfigModalOpen,
    openConfigModal,
    closeConfigModal,
    updateItemLocally: store.updateItemLocally.bind(store),
    updateItemsLocally: store.updateItemsLocally.bind(store),
    save: (id: string) => store.save(id),
    saveAll: () => store.saveAll(),
    revertAll: () => store.revertAllItems(),
    getCachedItem,
    isCellModified,
    revertCells,
    scopedDirtyIds,
    onRefresh,
    isRefreshing,
    markForDeletion: enableLocalEditing ? (id: string) => store.markForDeletion(id) : undefined,
    unmarkForDeletion: enableLocalEditing ? (id: string) => store.unmarkForDeletion(id) : undefined,
    isMarkedForDeletion,
    isCreatedItem,
    createdItemIds,
    insertionPositions,
    registerInsertion: enableLocalEditing ? registerInsertion : undefined,
    handleCreateItem: enableLocalEditing ? handleCreateItem : undefined,
    handleRowDoubleClick: onOpenItem ? handleRowDoubleClick : undefined,
    handleRowMiddleClick: onOpenItem ? handleRowMiddleClick : undefined,
    handleOpenMultiple: onOpenItem ? handleOpenMultiple : undefined,
    tableProps,
  };
}

function sameSet(a: ReadonlySet<string>, b: ReadonlySet<string>): boolean {
  if (a.size !== b.size) return false;
  for (const id of a) if (!b.has(id)) return false;
  return true;
}

function samePositions(a: Readonly<Record<string, { afterId: string | null }>>, b: Readonly<Record<string, { afterId: string | null }>>): boolean {
  const keys = Object.keys(a);
  if (keys.length !== Object.keys(b).length) return false;
  return keys.every((id) => b[id] !== undefined && b[id].afterId === a[id]!.afterId);
}

function keyOf(record: EntityRecord): string {
  return String(record.Id);
}
