import type { ReactNode } from 'react';
import { useCallback, useMemo } from 'react';
import { useListPage } from '../../modules/lists/hooks/useListPage';
import type { SortState } from '../../modules/lists/state/SortState';
import type { ActiveFilter } from '../../modules/tables/filters/ActiveFilter';
import { GenericTable } from '../../modules/tables/components/GenericTable';

export interface ArticleSubTableProps {
  /** The entity store of the rows ("supplierArticle"). */
  entity: string;
  /** The field of a row naming its article ("ArticleId"). */
  scopeField: string;
  articleId: string;
  title: string;
  icon: ReactNode;
  isReadOnly?: boolean;
  /** Rows can be added; they carry the article, then `initialValues`. */
  canCreate: boolean;
  /** Rows can be crossed out and restored. */
  canDelete: boolean;
  initialValues?: Record<string, unknown>;
  initialSort?: SortState | null;
  /** The rows keep the order of the sort rather than their insertion places. */
  withoutInsertions?: boolean;
}

/**
 * One table of the records of an article already in the store's cache (the sheet loads them),
 * edited in its cells and saved with the article. The table itself never asks the server.
 */
export function ArticleSubTable(props: ArticleSubTableProps) {
  const { entity, scopeField, articleId, isReadOnly = false, canCreate, canDelete, initialValues, withoutInsertions } = props;
  const source = useMemo(() => ({ type: 'cache' as const, matchesScope: { [scopeField]: articleId } }), [scopeField, articleId]);
  const list = useListPage({
    entityEndpoint: entity,
    enableLocalEditing: true,
    source,
    ...(props.initialSort !== undefined ? { initialSort: props.initialSort } : {}),
  });
  const columns = useMemo(() => (isReadOnly ? list.columns.map((c) => ({ ...c, editable: false })) : list.columns), [isReadOnly, list.columns]);
  const { handleCreateItem } = list;
  const onCreateItem = useCallback(
    (values: Record<string, unknown>) => handleCreateItem?.({ [scopeField]: articleId, ...values, ...initialValues }) ?? null,
    [handleCreateItem, scopeField, articleId, initialValues],
  );
  const tableProps = useMemo(() => {
    if (!withoutInsertions) return list.tableProps;
    const { insertionPositions: _p, createdItemIds: _c, registerInsertion: _r, ...rest } = list.tableProps;
    return rest;
  }, [list.tableProps, withoutInsertions]);
  const editable = !isReadOnly;

  return (
    <div data-article-table={entity}>
      <GenericTable
        {...tableProps}
        data={list.data}
        columns={columns}
        keyExtractor={list.keyExtractor}
        pagination={list.pagination}
        sortState={list.sortProps.sortState}
        onSortChange={list.sortProps.onSortChange}
        filterSpecs={list.filterSpecs}
        activeFilters={list.activeFilters}
        onFilterChange={(filters: ActiveFilter[]) => list.handleFilterChange(filters)}
        availableModes={['cells']}
        compact
        autoHeight
        sectionTitle={props.title}
        sectionIcon={props.icon}
        onCreateItem={editable && canCreate ? onCreateItem : undefined}
        onMarkForDeletion={editable && canDelete ? list.markForDeletion : undefined}
        onUnmarkForDeletion={editable && canDelete ? list.unmarkForDeletion : undefined}
        isMarkedForDeletion={list.isMarkedForDeletion}
      />
    </div>
  );
}
