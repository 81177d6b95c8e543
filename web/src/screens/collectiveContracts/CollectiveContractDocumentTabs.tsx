import { useMemo } from 'react';
import type { EntityRecord, FilterGroup } from '../../core/coreTypes';
import { ENTITY_LIST_CONFIGS } from '../../modules/lists/config/ENTITY_LIST_CONFIGS';
import { useListPage } from '../../modules/lists/hooks/useListPage';
import type { RowSource } from '../../modules/lists/state/RowSource';
import { listTableProps } from '../../modules/lists/utils/listTableProps';
import { openRecordSheet } from '../../modules/lists/utils/openRecordSheet';
import { GenericTable } from '../../modules/tables/components/GenericTable';
import { documentsCatalogue } from './collectiveCatalogues';

const scoped = (contractId: string): RowSource => ({ type: 'server', baseFilterTree: { Operator: 'AND', Conditions: [{ Rule: { CollectiveContractId: contractId } }] } as FilterGroup });

/** The contract's invoices, with the invoice list's own columns and filters, read-only. */
export function CollectiveContractInvoicesTab({ entityId }: { entityId: string }) {
  const source = useMemo(() => scoped(entityId), [entityId]);
  const list = useListPage({ entityEndpoint: 'invoice', source });
  const columns = useMemo(() => list.columns.map((c) => ({ ...c, editable: false })), [list.columns]);
  return (
    <GenericTable
      {...listTableProps(list, false)}
      columns={columns}
      onRefresh={list.onRefresh}
      isRefreshing={list.isRefreshing}
      onRowDoubleClick={(record: EntityRecord) => openRecordSheet(ENTITY_LIST_CONFIGS.invoice!, record, true)}
      compact
    />
  );
}

/** The contract's documents, read-only. */
export function CollectiveContractDocumentsTab({ entityId }: { entityId: string }) {
  const source = useMemo(() => scoped(entityId), [entityId]);
  const list = useListPage({ entityEndpoint: 'document', source, customCatalog: documentsCatalogue });
  return (
    <GenericTable
      {...list.tableProps}
      data={list.data}
      columns={list.columns}
      keyExtractor={list.keyExtractor}
      pagination={list.pagination}
      sortState={list.sortProps.sortState}
      onSortChange={list.sortProps.onSortChange}
      onRefresh={list.onRefresh}
      isRefreshing={list.isRefreshing}
      compact
    />
  );
}
