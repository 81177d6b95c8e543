import { TriangleAlert } from 'lucide-react';
import { useCallback, useMemo } from 'react';
import { useSheetReadOnly } from '../../kit/form/useSheetReadOnly';
import { useListPage } from '../../modules/lists/hooks/useListPage';
import type { ListCatalog } from '../../modules/lists/utils/ListCatalog';
import type { ListFilterCatalog } from '../../modules/lists/utils/ListFilterCatalog';
import { useSidePanelSelection } from '../../modules/sites/hooks/useSidePanelSelection';
import { dateCellTemplate } from '../../modules/tables/cells/dateCellTemplate';
import type { ColumnDefinition } from '../../modules/tables/columns/ColumnDefinition';
import { GenericTable } from '../../modules/tables/components/GenericTable';
import type { TableSelectionChange } from '../../modules/tables/components/GenericTableProps';
import { ClientAnomalyDrawerContent } from './ClientAnomalyDrawerContent';
import { listTableProps } from '../../modules/lists/utils/listTableProps';
import { TableWithSidePanel } from './TableWithSidePanel';

const editable = (key: string, type: 'date' | 'text' | 'boolean', width: number, more: Partial<ColumnDefinition> = {}): ColumnDefinition => ({
  key,
  type,
  excluded: false,
  editable: true,
  width,
  align: type === 'date' ? ('center' as const) : ('left' as const),
  sortable: true,
  ...more,
});

export const clientAnomaliesCatalog: ListCatalog = {
  entity: 'anomaly',
  columns: [
    editable('AnomalyTypeId', 'text', 180, { relation: { targetStore: 'anomalyType' } }),
    editable('Date', 'date', 130, { cellTemplate: dateCellTemplate }),
    editable('Description', 'text', 250),
    editable('BlockAppointment', 'boolean', 130),
    editable('Processed', 'boolean', 100),
    editable('ProcessedDate', 'date', 150, { cellTemplate: dateCellTemplate }),
    editable('Comment', 'text', 250),
  ],
};

const anomaliesFilterCatalog: ListFilterCatalog = { specs: [{ key: 'processed', type: 'boolean', fieldName: 'Processed', entity: 'anomaly' }] };

/** The client's anomalies, edited in place and in the side panel. */
export function ClientAnomaliesTab({ clientId }: { clientId: string }) {
  const readOnly = useSheetReadOnly();
  const panel = useSidePanelSelection({ defaultCollapsed: false });
  const source = useMemo(() => ({ type: 'cache' as const, matchesScope: { ClientId: clientId } }), [clientId]);
  const list = useListPage({ entityEndpoint: 'anomaly', enableLocalEditing: true, source, customCatalog: clientAnomaliesCatalog, customFilterCatalog: anomaliesFilterCatalog });
  const { handleCreateItem } = list;
  const onCreateItem = useCallback((values: Record<string, unknown>) => handleCreateItem?.({ ...values, ClientId: clientId }) ?? null, [handleCreateItem, clientId]);
  const columns = useMemo(() => (readOnly ? list.columns.map((c) => ({ ...c, editable: false })) : list.columns), [readOnly, list.columns]);
  const select = panel.handleSelectionChange;
  const onSelectionChange = useCallback((change: TableSelectionChange) => select([...change.selectedRows]), [select]);
  if (!clientId) return null;
  return (
    <TableWithSidePanel
      frame={{ 'data-client-anomalies': clientId }}
      panel={panel}
      icon={<TriangleAlert className="size-4" aria-hidden />}
      titleKey="anomalies.drawerTitle"
      placeholderKey="anomalies.drawerPlaceholder"
      renderContent={(id) => <ClientAnomalyDrawerContent anomalyId={id} />}
    >
      <GenericTable
        {...listTableProps(list, !readOnly)}
        columns={columns}
        onCreateItem={readOnly ? undefined : onCreateItem}
        onSelectionChange={onSelectionChange}
      />
    </TableWithSidePanel>
  );
}
