// The configuration of one list: its columns (the catalogue's and the generated relational
// ones), the saved view and filter preset it opens with, the relations each page loads, and
// the operations that apply another view or filter preset. The configuration comes from the
// core synchronously; it is (re)loaded when the entity changes, and its column labels are read
// again when the interface language changes.
import i18next from 'i18next';
import { useCallback, useEffect, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import type { EntityRecord } from '../../../core/coreTypes';
import { CATALOGUE_NAMES } from '../../../generated/catalogues';
import { useUserFilterPreferencesStore } from '../../userConfig/state/useUserFilterPreferencesStore';
import { useUserListPreferencesStore } from '../../userConfig/state/useUserListPreferencesStore';
import { CellResolver } from '../../tables/cells/CellResolver';
import type { TableColumn } from '../../tables/columns/TableColumn';
import type { RelationStep } from '../../tables/config/TableConfiguration';
import { tableConfigService } from '../../tables/config/tableConfigService';
import type { ActiveFilter } from '../../tables/filters/ActiveFilter';
import { DEFAULT_PRESET_ID } from '../../tables/filters/DEFAULT_PRESET_ID';
import { filterContent } from '../../tables/filters/filterContent';
import type { FilterSpec } from '../../tables/filters/FilterSpec';
import { viewPresets } from '../../views/utils/viewPresets';
import type { ViewColumn, ViewState } from '../../views/utils/viewPresetTypes';
import { arrangeColumns } from '../utils/arrangeColumns';
import { buildTableColumns } from '../utils/buildTableColumns';
import type { ListCatalog } from '../utils/ListCatalog';
import type { ListColumn } from '../utils/ListColumn';
import type { ListFilterCatalog } from '../utils/ListFilterCatalog';
import type { ListFilterConfig } from '../utils/ListFilterConfig';
import { listRows } from '../utils/listRows';
import { withFilterConverter } from '../utils/withFilterConverter';
import * as coreOps from '../../../core/ops.generated';

export interface ListViewConfigOptions {
  customCatalog?: ListCatalog;
  customFilterCatalog?: ListFilterCatalog;
  /** The configuration already read for this entity and catalogue during this render (`loadListView`). */
  loaded?: LoadedListView;
}

export interface ApplyViewArgs {
  columns: readonly ViewColumn[];
  viewId?: string | null;
  presetId?: string | null;
  isCompact?: boolean;
  isColored?: boolean;
  sidebarFilters?: boolean;
  showLocks?: boolean;
}

export interface ListViewConfig {
  error: string | null;
  isReady: boolean;
  isCompact: boolean;
  isColored: boolean;
  sidebarFilters: boolean;
  showLocks: boolean;
  hardcodedColumns: readonly ListColumn[];
  visibleColumns: ListColumn[];
  columns: TableColumn[];
  relations: string[];
  navigationToStore: Record<string, string> | null;
  relationChains: Readonly<Record<string, RelationStep[]>>;
  filterConfig: ListFilterConfig | null;
  currentFilterPresetId: string;
  currentViewId: string;
  activeFilters: ActiveFilter[];
  selectedFilterSpecs: FilterSpec[];
  applyView(args: ApplyViewArgs): void;
  applyFilterPreset(filters: ActiveFilter[], specs?: FilterSpec[] | null, presetId?: string | null): void;
}

/** A list's configuration as read from the core and the preference stores. */
export type LoadedListView = Loaded;

interface Loaded {
  entity: string;
  catalogue: ListCatalog | undefined;
  /** The interface language its column labels were read in. */
  language: string;
  error: string | null;
  allColumns: ListColumn[];
  defaultState: ViewState | null;
  relationChains: Readonly<Record<string, RelationStep[]>>;
  filterConfig: ListFilterConfig | null;
  viewId: string;
  view: ViewState | null;
  presetId: string;
  activeFilters: ActiveFilter[];
  selectedSpecs: FilterSpec[];
  /** The choices to remember in the preference stores once the load is committed. */
  remember: { viewId?: string; presetId?: string };
}

const NO_CHAINS: Readonly<Record<string, RelationStep[]>> = Object.freeze({});

/** The entities the core keeps a column catalogue for. */
const CATALOGUED: ReadonlySet<string> = new Set(CATALOGUE_NAMES);

/**
 * The entity's relation chains, from its column catalogue. A table with its own column set
 * over an entity without one (a client's documents, a collective contract's services) has
 * none, and the core is not asked: it would log an error for every such table opened.
 */
function chainsOf(entity: string): Readonly<Record<string, RelationStep[]>> {
  if (!CATALOGUED.has(entity)) return NO_CHAINS;
  try {
    return tableConfigService.loadConfig(entity).relationChains;
  } catch {
    try {
      return coreOps.buildRelationChains(entity);
    } catch {
      return NO_CHAINS;
    }
  }
}

/**
 * The chains of a screen's own column set: the entity's, and for a dotted key whose path has
 * none (an entity without a catalogue of its own, as a collective contract's campaigns), one
 * step per segment through its key ("ManagementUnit.Label": ManagementUnitId into the
 * managementUnit store). A segment naming no store leaves the path without a chain.
 */
function customChains(entity: string, columns: readonly ListColumn[]): Readonly<Record<string, RelationStep[]>> {
  const own = chainsOf(entity);
  let out: Record<string, RelationStep[]> | null = null;
  for (const column of columns) {
    const dot = column.key.lastIndexOf('.');
    if (dot < 0) continue;
    const path = column.key.slice(0, dot);
    if (own[path] || out?.[path]) continue;
    const steps = path.split('.').map((segment) => ({ store: segment.charAt(0).toLowerCase() + segment.slice(1), fk: `${segment}Id` }));
    if (!steps.every((step) => getStoreByName(step.store))) continue;
    out ??= { ...own };
    out[path] = steps;
  }
  return out ?? own;
}

function customFilterConfig(entity: string, catalogue: ListFilterCatalog): ListFilterConfig {
  return withFilterConverter(
    {
      entity,
      specs: catalogue.specs,
      conversions: catalogue.conversions ?? {},
      constants: {},
      defaultFilters: catalogue.defaultFilters,
      defaultFilterValues: catalogue.defaultFilterValues,
    },
    false,
  );
}

/** What a preset's content applies: the filters carrying a value, and the fields it shows. */
function presetContent(content: string, config: ListFilterConfig): { filters: ActiveFilter[]; specs: FilterSpec[] } {
  return { filters: filterContent.restore(content, config.specs), specs: filterContent.storedSpecs(content, config.specs) };
}

/** The view's shown columns, in its order. */
function visibleOf(view: ViewState | null, allColumns: readonly ListColumn[]): ListColumn[] {
  return view ? arrangeColumns(view.columns, allColumns).filter((c) => c.visible) : [];
}

function relationsOf(relationChains: Readonly<Record<string, RelationStep[]>>, visibleColumns: readonly ListColumn[]): string[] {
  return visibleColumns.length === 0
    ? []
    : listRows.collectColumnRelations(
        relationChains,
        visibleColumns.map((c) => ({ key: c.key, needsRelations: c.needsRelations })),
      );
}

/**
 * What the first page of a list asks for, from its configuration alone: the view's shown
 * columns (their sort and relations) and the preset's filters. Null when the list cannot
 * show rows yet (an error, no view).
 */
export function firstPageInputs(loaded: Loaded): {
  visibleColumns: ListColumn[];
  relations: string[];
  navigationToStore: Record<string, string> | null;
  filterConfig: ListFilterConfig | null;
  activeFilters: ActiveFilter[];
} | null {
  if (loaded.error !== null || loaded.view === null) return null;
  const visibleColumns = visibleOf(loaded.view, loaded.allColumns);
  return {
    visibleColumns,
    relations: relationsOf(loaded.relationChains, visibleColumns),
    navigationToStore: listRows.buildNavigationToStore(loaded.relationChains),
    filterConfig: loaded.filterConfig,
    activeFilters: loaded.activeFilters,
  };
}

export function loadListView(entity: string, options: ListViewConfigOptions): Loaded {
  const empty: Loaded = {
    entity,
    catalogue: options.customCatalog,
    language: i18next.language,
    error: null,
    allColumns: [],
    defaultState: null,
    relationChains: NO_CHAINS,
    filterConfig: null,
    viewId: DEFAULT_PRESET_ID,
    view: null,
    presetId: DEFAULT_PRESET_ID,
    activeFilters: [],
    selectedSpecs: [],
    remember: {},
  };
  try {
    const custom = options.customCatalog;
    if (custom) {
      const columns = custom.columns;
      const state = viewPresets.viewStateFromDefault(
        columns.map((c) => ({ key: c.key, width: c.width, excluded: c.excluded })),
        custom.defaultView ?? null,
      );
      const filterConfig = options.customFilterCatalog
        ? customFilterConfig(entity, options.customFilterCatalog)
        : (() => {
            const own = tableConfigService.loadFilterConfig(entity);
            return own ? withFilterConverter(own, true) : null;
          })();
      return { ...empty, allColumns: columns, defaultState: state, view: state, relationChains: customChains(entity, columns), filterConfig };
    }
    const config = tableConfigService.loadConfig(entity);
    const ownFilter = tableConfigService.loadFilterConfig(entity);
    const filterConfig = ownFilter ? withFilterConverter(ownFilter, true) : null;
    const allColumns = tableConfigService.getAllAvailableColumns(entity) as ListColumn[];
    const fallback = viewPresets.viewStateFromDefault(
      config.columns.map((c) => ({ key: c.key, width: c.width, excluded: c.excluded })),
      config.defaultView,
    );
    const views = useUserListPreferencesStore.getState();
    const savedViews: EntityRecord[] = views.getByType(entity);
    const active = viewPresets.resolveActiveView(savedViews, views.getSelectedId(entity), fallback);
    const presets = useUserFilterPreferencesStore.getState();
    const defaultContent = filterConfig ? filterContent.buildDefault(filterConfig.defaultFilters, filterConfig.defaultFilterValues) : null;
    const preset = viewPresets.resolveActiveFilterPreset(
      presets.getByType(entity),
      presets.getSelectedId(entity),
      active.filterPreferencesId,
      defaultContent,
    );
    let activeFilters: ActiveFilter[] = [];
    let selectedSpecs: FilterSpec[] = [];
    if (preset.content && filterConfig) {
      ({ filters: activeFilters, specs: selectedSpecs } = presetContent(preset.content, filterConfig));
    }
    return {
      ...empty,
      allColumns,
      defaultState: fallback,
      relationChains: config.relationChains,
      filterConfig,
      viewId: active.viewId,
      view: active.state,
      presetId: preset.filterId,
      activeFilters,
      selectedSpecs,
      remember: {
        viewId: active.viewId !== DEFAULT_PRESET_ID ? active.viewId : undefined,
        presetId: preset.filterId !== DEFAULT_PRESET_ID ? preset.filterId : undefined,
      },
    };
  } catch (error) {
    console.error(`Error loading config for ${entity}:`, error);
    const message = error instanceof Error && error.message ? error.message : 'Failed to load config';
    return { ...empty, error: message };
  }
}

export function useListViewConfig(entity: string, options: ListViewConfigOptions = {}): ListViewConfig {
  const { i18n } = useTranslation();
  const language = i18n.language;
  const [loaded, setLoaded] = useState<Loaded>(() => {
    const given = options.loaded;
    return given && given.entity === entity && given.catalogue === options.customCatalog ? given : loadListView(entity, options);
  });
  let current = loaded;
  if (loaded.entity !== entity || loaded.catalogue !== options.customCatalog) {
    // A new entity (or catalogue) loads during this render, so no page is asked with the old one.
    current = loadListView(entity, options);
    setLoaded(current);
  } else if (loaded.language !== language && loaded.error === null && !options.customCatalog) {
    // Another interface language: the headers and formats are read again, the view in use kept.
    current = { ...loaded, language, allColumns: tableConfigService.getAllAvailableColumns(entity) as ListColumn[] };
    setLoaded(current);
  }
  const { allColumns, defaultState, view, relationChains, filterConfig } = current;
  const { remember } = current;
  useEffect(() => {
    // What the list opened with, for this session: the user chose none of it.
    if (remember.viewId) useUserListPreferencesStore.getState().setSelectedId(entity, remember.viewId, false);
    if (remember.presetId) useUserFilterPreferencesStore.getState().setSelectedId(entity, remember.presetId, false);
  }, [entity, remember]);
  const isReady = current.error === null && view !== null;

  const hardcodedColumns = useMemo(() => (defaultState ? arrangeColumns(defaultState.columns, allColumns) : []), [defaultState, allColumns]);
  const visibleColumns = useMemo(() => visibleOf(view, allColumns), [view, allColumns]);
  const columns = useMemo(() => {
    const resolver = new CellResolver({ relationChains: relationChains as Record<string, RelationStep[]> });
    return buildTableColumns({ entity, relationChains }, visibleColumns, resolver);
  }, [entity, relationChains, visibleColumns]);
  const relations = useMemo(() => relationsOf(relationChains, visibleColumns), [relationChains, visibleColumns]);
  const navigationToStore = useMemo(() => listRows.buildNavigationToStore(relationChains), [relationChains]);

  const applyFilterPreset = useCallback(
    (filters: ActiveFilter[], specs?: FilterSpec[] | null, presetId?: string | null) => {
      setLoaded((prev) => ({
        ...prev,
        activeFilters: filters,
        selectedSpecs: specs ?? prev.selectedSpecs,
        presetId: presetId ?? prev.presetId,
      }));
      if (presetId) useUserFilterPreferencesStore.getState().setSelectedId(entity, presetId);
    },
    [entity],
  );

  const applyView = useCallback(
    (args: ApplyViewArgs) => {
      setLoaded((prev) => {
        const next: Loaded = {
          ...prev,
          view: {
            columns: args.columns.map((c) => ({ key: c.key, width: c.width, sortDirection: c.sortDirection })),
            isCompact: args.isCompact ?? false,
            isColored: args.isColored ?? false,
            sidebarFilters: args.sidebarFilters ?? false,
            showLocks: args.showLocks ?? false,
          },
          viewId: args.viewId || prev.viewId || DEFAULT_PRESET_ID,
        };
        if (args.presetId && prev.filterConfig) {
          const record = useUserFilterPreferencesStore.getState().store.getById(args.presetId);
          if (record && typeof record.Content === 'string') {
            const applied = presetContent(record.Content, prev.filterConfig);
            next.activeFilters = applied.filters;
            next.selectedSpecs = applied.specs;
            next.presetId = args.presetId;
          }
        }
        return next;
      });
      if (args.viewId) useUserListPreferencesStore.getState().setSelectedId(entity, args.viewId);
      if (args.presetId && current.filterConfig) useUserFilterPreferencesStore.getState().setSelectedId(entity, args.presetId);
    },
    [entity, current.filterConfig],
  );

  return {
    error: current.error,
    isReady,
    isCompact: view?.isCompact ?? false,
    isColored: view?.isColored ?? false,
    sidebarFilters: view?.sidebarFilters ?? false,
    showLocks: view?.showLocks ?? false,
    hardcodedColumns,
    visibleColumns,
    columns,
    relations,
    navigationToStore,
    relationChains,
    filterConfig,
    currentFilterPresetId: current.presetId,
    currentViewId: current.viewId,
    activeFilters: current.activeFilters,
    selectedFilterSpecs: current.selectedSpecs,
    applyView,
    applyFilterPreset,
  };
}
