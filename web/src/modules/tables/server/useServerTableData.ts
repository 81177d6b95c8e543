// The props of a read-only table of one entity restricted to a sheet's record: server pages
// whose query begins with the scope's conditions, the table's own columns and filters, a
// refresh that forgets the entity's cached pages first, and a double click that opens the
// document's sheet as its list would.
import { useCallback, useMemo } from 'react';
import type { EntityRecord, FilterNode } from '../../../core/coreTypes';
import { ENTITY_LIST_CONFIGS } from '../../lists/config/ENTITY_LIST_CONFIGS';
import { useListPage } from '../../lists/hooks/useListPage';
import type { RowSource } from '../../lists/state/RowSource';
import type { SortState } from '../../lists/state/SortState';
import type { ListCatalog } from '../../lists/utils/ListCatalog';
import type { ListFilterCatalog } from '../../lists/utils/ListFilterCatalog';
import { openRecordSheet } from '../../lists/utils/openRecordSheet';
import type { FilterSpec } from '../filters/FilterSpec';
import { useTableDataContext } from './useTableDataContext';

export type ServerTableProps = ReturnType<typeof useServerTableData>;

export function useServerTableData(
  entity: string,
  catalogue: ListCatalog,
  scopeConditions: readonly FilterNode[] | undefined,
  /** The table's own filters; a catalogue with its conversions, or none for the entity's list filters. */
  filters: FilterSpec[] | ListFilterCatalog,
  initialSort?: SortState | null,
) {
  const scopeText = scopeConditions === undefined ? null : JSON.stringify(scopeConditions);
  const source = useMemo<RowSource>(
    () =>
      scopeText === null
        ? { type: 'cache', scopedIds: [] }
        : { type: 'server', baseFilterTree: { Operator: 'AND', Conditions: JSON.parse(scopeText) as FilterNode[] } },
    [scopeText],
  );
  const given = Array.isArray(filters) ? (filters.length > 0 ? { specs: filters } : undefined) : filters;
  const specsKey = given ? given.specs.map((s) => s.key).join('|') : '';
  // eslint-disable-next-line react-hooks/exhaustive-deps -- the keys stand for the specs
  const customFilterCatalog = useMemo<ListFilterCatalog | undefined>(() => given, [specsKey]);
  const list = useListPage({
    entityEndpoint: entity,
    source,
    customCatalog: catalogue,
    customFilterCatalog,
    ...(initialSort !== undefined ? { initialSort } : {}),
  });
  const pageCache = useTableDataContext();
  const { onRefresh: refresh } = list;
  const onRefresh = useCallback(async () => {
    pageCache?.deleteByPrefix(`${entity}|`);
    await refresh();
  }, [pageCache, entity, refresh]);
  const onRowDoubleClick = useCallback(
    (record: EntityRecord) => {
      const config = Object.hasOwn(ENTITY_LIST_CONFIGS, entity) ? ENTITY_LIST_CONFIGS[entity] : undefined;
      if (config?.sheet) openRecordSheet(config, record, true);
    },
    [entity],
  );
  return {
    ...list.tableProps,
    onRowDoubleClick,
    data: list.data,
    columns: list.columns,
    keyExtractor: list.keyExtractor,
    pagination: list.pagination,
    sortState: list.sortProps.sortState,
    onSortChange: list.sortProps.onSortChange,
    filterSpecs: list.filterSpecs,
    activeFilters: list.activeFilters,
    onFilterChange: list.handleFilterChange,
    onRefresh,
    isRefreshing: list.isRefreshing,
  };
}
