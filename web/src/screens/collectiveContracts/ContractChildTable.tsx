import type { ReactNode } from 'react';
import { useCallback, useMemo } from 'react';
import type { EntityRecord } from '../../core/coreTypes';
import { useListPage } from '../../modules/lists/hooks/useListPage';
import type { CacheRowSource } from '../../modules/lists/state/RowSource';
import type { ListCatalog } from '../../modules/lists/utils/ListCatalog';
import { listTableProps } from '../../modules/lists/utils/listTableProps';
import { GenericTable } from '../../modules/tables/components/GenericTable';
import type { TableExtraAction, TableSelectionChange } from '../../modules/tables/components/GenericTableProps';

export interface ContractChildTableProps {
  /** The store of the rows ("collectiveContractService"). */
  entity: string;
  /** Fields a row in scope has ({CollectiveContractId: id}); new rows get them too. */
  scope: Record<string, unknown>;
  catalogue: ListCatalog;
  /** A double click on a row. */
  onOpen: (record: EntityRecord) => void;
  /** Called with a row just created here; absent: the table makes no rows. */
  onCreated?: (id: string) => void;
  /** The add button opens the caller's own dialog instead of making a row. */
  onAdd?: () => void;
  /** Rows can be crossed out and restored. */
  canDelete?: boolean;
  extraActions?: readonly TableExtraAction[] | ((change: TableSelectionChange) => readonly TableExtraAction[]);
  onSelectionChange?: (change: TableSelectionChange) => void;
  title?: string;
  icon?: ReactNode;
  footer?: ReactNode;
  /** The table is drawn afresh whenever it changes (a column computed from other stores). */
  redrawOn?: number;
}

/**
 * A table of the records of a contract (or of one of its children) already in the store's
 * cache, all on one page, read-only in its cells: rows are made, opened and crossed out here,
 * edited in their own sheets or dialogs, and saved with the contract.
 */
export function ContractChildTable(props: ContractChildTableProps) {
  const { entity, scope, catalogue, onOpen, onCreated, canDelete = true } = props;
  const scopeText = JSON.stringify(scope);
  // eslint-disable-next-line react-hooks/exhaustive-deps -- compared by content
  const source = useMemo<CacheRowSource>(() => ({ type: 'cache', matchesScope: JSON.parse(scopeText) as Record<string, unknown>, disablePagination: true }), [scopeText]);
  const list = useListPage({ entityEndpoint: entity, enableLocalEditing: true, source, customCatalog: catalogue });
  const columns = useMemo(() => list.columns.map((c) => ({ ...c, editable: false })), [list.columns]);
  const { handleCreateItem } = list;
  const onCreateItem = useCallback(
    (values: Record<string, unknown>) => {
      const id = handleCreateItem?.({ ...values, ...(JSON.parse(scopeText) as Record<string, unknown>) }) ?? null;
      if (id) onCreated?.(id);
      return id;
    },
    [handleCreateItem, scopeText, onCreated],
  );
  return (
    <div className="flex h-full min-h-0 flex-col" data-collective-table={entity}>
      <div className="min-h-0 flex-1">
        <GenericTable
          key={props.redrawOn}
          {...listTableProps(list, canDelete)}
          columns={columns}
          onRowDoubleClick={onOpen}
          onCreateItem={props.onAdd ? () => (props.onAdd!(), null) : onCreated ? onCreateItem : undefined}
          extraActions={props.extraActions}
          onSelectionChange={props.onSelectionChange}
          sectionTitle={props.title}
          sectionIcon={props.icon}
          compact
        />
      </div>
      {props.footer}
    </div>
  );
}
