// The 43 reference tables in one switcher: each table edited in place over its store's cache
// (its first 500 records, loaded when shown), cells only, with create, mark for deletion and
// unmark; saved and reverted with the page's bar.
import { useEffect, useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { hasStore } from '../../../data/stores/storeRegistry';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { useFieldLabeler } from '../../../kit/form/useFieldLabeler';
import { useListPage } from '../../../modules/lists/hooks/useListPage';
import type { RowSource } from '../../../modules/lists/state/RowSource';
import type { SwitchTableConfig } from '../../../modules/tables/server/SwitchTableConfig';
import { TableSwitcher, type TableSwitcherOption } from '../../../modules/tables/server/TableSwitcher';
import type { TableMode } from '../../../modules/tables/selection/TableMode';
import { parameterPageCatalog } from '../adminCatalogues';

const CELLS_ONLY: readonly TableMode[] = ['cells'];

function useReferenceTable(entity: string, filter: { field: string; equals: unknown } | undefined) {
  useEffect(() => {
    void getStoreByName(entity)?.getAll(500, 1);
  }, [entity]);
  const source = useMemo<RowSource>(
    // A cache source lists only what its scope admits: a table without filter admits every record.
    () => ({ type: 'cache', disablePagination: true, matchesScope: filter ? { [filter.field]: filter.equals } : {} }),
    [filter],
  );
  const list = useListPage({ entityEndpoint: entity, enableLocalEditing: true, source });
  const { handleCreateItem } = list;
  return {
    ...list.tableProps,
    data: list.data,
    columns: list.columns,
    keyExtractor: list.keyExtractor,
    pagination: list.pagination,
    sortState: list.sortProps.sortState,
    onSortChange: list.sortProps.onSortChange,
    filterSpecs: list.filterSpecs,
    activeFilters: list.activeFilters,
    onFilterChange: list.handleFilterChange,
    onRefresh: list.onRefresh,
    isRefreshing: list.isRefreshing,
    availableModes: CELLS_ONLY,
    defaultMode: 'cells' as TableMode,
    onCreateItem: (initial: Record<string, unknown>) => handleCreateItem!({ ...(filter ? { [filter.field]: filter.equals } : {}), ...initial }),
    onMarkForDeletion: list.markForDeletion,
    onUnmarkForDeletion: list.unmarkForDeletion,
  };
}

export function ReferenceTablesPanel({ preselected }: { preselected?: { entity: string; ts: number } }) {
  const { t } = useTranslation('parameterPage');
  const label = useFieldLabeler('parameter');
  const options = useMemo<TableSwitcherOption[]>(
    () =>
      parameterPageCatalog()
        .referenceTables.filter((table) => hasStore(table.entity))
        .map((table) => {
          const config: SwitchTableConfig = {
            id: table.name,
            labelKey: table.name,
            entity: table.entity,
            useTable: () => useReferenceTable(table.entity, table.tableFilter) as never,
          };
          return { id: table.name, label: label(table.name), config };
        }),
    [label],
  );
  if (options.length === 0) return <p className="text-sm opacity-70">{t('referenceTables.empty')}</p>;
  const defaultId = preselected ? options.find((o) => o.config.entity === preselected.entity)?.id : undefined;
  return (
    <div className="h-[32rem]" data-testid="reference-tables">
      <TableSwitcher options={options} defaultId={defaultId} selectionTs={preselected?.ts} placeholder={t('referenceTables.choose')} />
    </div>
  );
}
