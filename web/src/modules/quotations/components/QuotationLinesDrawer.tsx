import { FileText, MessageSquarePlus, Sigma, Wrench } from 'lucide-react';
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../../core/coreTypes';
import { useFilteredStore } from '../../../data/hooks/useFilteredStore';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { LINE_TREE_TABLE_OPTIONS } from '../../../kit/drag/LINE_TREE_TABLE_OPTIONS';
import { useFieldLabeler } from '../../../kit/form/useFieldLabeler';
import { HierarchicalGenericTable } from '../../lines/components/HierarchicalGenericTable';
import type { TableColumn } from '../../tables/columns/TableColumn';
import { useContractLineTool } from '../hooks/useContractLineTool';
import { useQuotationSidebarState } from '../hooks/useQuotationSidebarState';
import { QuotationLineEditor } from './QuotationLineEditor';
import { QuotationSidebar } from './QuotationSidebar';

const keyOf = (line: EntityRecord) => String(line.Id);

/**
 * The quotation's lines beside the sidebar: the line table over the cached lines, the contract
 * and park tools, the comment and subtotal tools, and the editor of the selected line.
 */
export function QuotationLinesDrawer({ quotationId, isReadOnly = false }: { quotationId: string; isReadOnly?: boolean }) {
  const { t } = useTranslation('quotationSheet');
  const labelOf = useFieldLabeler('quotationLine');
  const lines = getStoreByName('quotationLine');
  const rows = useFilteredStore(lines, 'QuotationId', quotationId);
  const data = useMemo(() => [...rows], [rows]);
  const sidebar = useQuotationSidebarState({ entityType: 'quotation', entityId: quotationId });
  const tool = useContractLineTool(quotationId);
  const columns = useMemo<TableColumn[]>(
    () =>
      ['Label', 'Quantity', 'SalePrice', 'Discount', 'NetPrice', 'Amount'].map((key) => ({
        key,
        header: labelOf(key),
        sortable: false,
        width: key === 'Label' ? '320px' : '110px',
        ...(key === 'Label' ? {} : { type: 'number' as const, align: 'right' as const }),
      })),
    [labelOf],
  );
  const addLine = (values: Record<string, unknown>) => {
    const id = lines?.createItemLocally({ QuotationId: quotationId, ...values });
    if (id) sidebar.setSelectedLineId(id);
  };
  const tools = [
    { id: 'addContractLines', icon: FileText, title: t('lines.addContract'), onClick: () => void tool.openContract() },
    { id: 'addDeviceParc', icon: Wrench, title: t('lines.addParc'), onClick: () => void tool.openParc() },
    { id: 'addSubtotalLine', icon: Sigma, title: t('lines.addSubTotal'), onClick: () => addLine({ Type: 'C', SubTotal: true, NoTotal: true, Label: t('lines.subTotalLabel'), RtfLabel: t('lines.subTotalLabel') }) },
    { id: 'addCommentLine', icon: MessageSquarePlus, title: t('lines.addComment'), onClick: () => addLine({ Type: 'C' }) },
  ];
  return (
    <div className="flex h-full min-h-0 gap-2 p-2" data-quotation-lines-drawer={quotationId}>
      <div className="flex min-w-0 flex-1 flex-col gap-1">
        <div className="flex items-center gap-1">
          <h3 className="mr-2 text-sm font-semibold">{t('lines.sectionTitle')}</h3>
          {tools.map(({ id, icon: Icon, title, onClick }) => (
            <button key={id} type="button" className="btn btn-ghost btn-xs" title={title} aria-label={title} data-tool={id} disabled={isReadOnly} onClick={onClick}>
              <Icon className="h-4 w-4" aria-hidden="true" />
            </button>
          ))}
        </div>
        <div className="min-h-0 flex-1" data-testid="quotation-lines">
          <HierarchicalGenericTable
            data={data}
            columns={columns}
            keyExtractor={keyOf}
            policy={LINE_TREE_TABLE_OPTIONS}
            onUpdateItemsBatch={(updates) => lines?.updateItemsLocally(updates)}
            onRowDoubleClick={sidebar.handleRowDoubleClick}
            onSelectionChange={(keys) => sidebar.handleSelectionChange(keys)}
            focusRowRequest={sidebar.focusRowRequest}
          />
        </div>
      </div>
      <QuotationSidebar
        isCollapsed={sidebar.isSidebarCollapsed}
        onToggleCollapse={sidebar.toggleSidebar}
        selectedLineId={sidebar.selectedLineId}
        activeTab={sidebar.sidebarTab}
        onActiveTabChange={sidebar.setSidebarTab}
        isReadOnly={isReadOnly}
        renderLineEditor={(id) => <QuotationLineEditor lineId={id} />}
      />
      {tool.modal}
    </div>
  );
}
