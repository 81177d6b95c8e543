import type { ActiveFilter } from '../../tables/filters/ActiveFilter';
import type { ListPage } from '../hooks/useListPage';

/**
 * The props a sheet's table over a list state always takes: its rows, paging, sort and
 * filters, and, unless read-only, crossing rows out and back.
 */
export function listTableProps(list: ListPage, editable: boolean) {
  return {
    ...list.tableProps,
    data: list.data,
    keyExtractor: list.keyExtractor,
    pagination: list.pagination,
    sortState: list.sortProps.sortState,
    onSortChange: list.sortProps.onSortChange,
    filterSpecs: list.filterSpecs,
    activeFilters: list.activeFilters,
    onFilterChange: (filters: ActiveFilter[]) => list.handleFilterChange(filters),
    onMarkForDeletion: editable ? list.markForDeletion : undefined,
    onUnmarkForDeletion: editable ? list.unmarkForDeletion : undefined,
    isMarkedForDeletion: list.isMarkedForDeletion,
  };
}
