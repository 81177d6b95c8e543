import { Ban, CalendarClock, FileSignature, FileText } from 'lucide-react';
import i18next from 'i18next';
import { useCallback, useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { useStoreCache } from '../../data/hooks/useStoreCache';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { useSheetReadOnly } from '../../kit/form/useSheetReadOnly';
import { useListPage } from '../../modules/lists/hooks/useListPage';
import { useSidePanelSelection } from '../../modules/sites/hooks/useSidePanelSelection';
import type { TableColumn } from '../../modules/tables/columns/TableColumn';
import { GenericTable } from '../../modules/tables/components/GenericTable';
import type { TableExtraAction, TableSelectionChange } from '../../modules/tables/components/GenericTableProps';
import { openSheet } from '../../modules/tabs/hooks/useTabNavigation';
import { contractActionAccess } from './contractActionAccess';
import {
  contractClientCellTemplate, contractDatesCellTemplate, contractFinancialCellTemplate, contractInfoCellTemplate,
  contractInvoicingCellTemplate, contractNotesCellTemplate,
} from './contractCells';
import { ContractDrawerContent } from './ContractDrawerContent';
import { CONTRACT_GROUPED_HEADERS, contractsCatalog, contractsFilterCatalog } from './contractsCatalog';
import { groupedModifiedTest } from './groupedModified';
import { openContractCancellationModal } from './openContractCancellationModal';
import { openContractInvoice } from './openContractInvoice';
import { openPeriodicGenerationModal } from './openPeriodicGenerationModal';
import { contractAddressCellTemplate } from './siteCells';
import { listTableProps } from '../../modules/lists/utils/listTableProps';
import { TableWithSidePanel } from './TableWithSidePanel';
import * as coreOps from '../../modules/clientPanels/coreOps';

export interface ContractsTableProps {
  siteClientIds: readonly string[];
  /** "client": the links' contracts and those the paying client pays; "site": the links' only, without the address column. */
  scope?: 'client' | 'site';
  payingClientId?: string;
  onRowDoubleClick?: (contract: EntityRecord) => void;
  drawerDefaultCollapsed?: boolean;
}

const TEMPLATES: Record<string, TableColumn['render']> = {
  '_grouped.Address': contractAddressCellTemplate(),
  '_grouped.Client': contractClientCellTemplate,
  '_grouped.ContractInfo': contractInfoCellTemplate,
  '_grouped.Dates': contractDatesCellTemplate,
  '_grouped.Financial': contractFinancialCellTemplate,
  '_grouped.Invoicing': contractInvoicingCellTemplate,
  '_grouped.Notes': contractNotesCellTemplate,
};

const INITIAL_SORT = { field: 'ContractNumber', direction: 'ASC' } as const;

/**
 * The contracts of a client's or a site's links, edited locally: grouped cells, a side panel
 * with the whole contract, and the cancellation, invoice and periodic planning actions.
 */
export function ContractsTable({ siteClientIds, scope = 'client', payingClientId, onRowDoubleClick, drawerDefaultCollapsed = true }: ContractsTableProps) {
  const { t } = useTranslation('clientSheet');
  const contracts = getStoreByName('contract')!;
  const cache = useStoreCache(contracts);
  const readOnly = useSheetReadOnly();
  const panel = useSidePanelSelection({ defaultCollapsed: drawerDefaultCollapsed });
  const linksKey = siteClientIds.join(',');
  // The cache changed (a contract created, a payer changed): the scope is worked out again.
  const scopedIds = useMemo(
    () => coreOps.contractScopeIds(linksKey === '' ? [] : linksKey.split(','), payingClientId ?? '', scope),
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the cache stands for the records read
    [cache, linksKey, payingClientId, scope],
  );
  const source = useMemo(() => ({ type: 'cache' as const, scopedIds }), [scopedIds]);
  const list = useListPage({
    entityEndpoint: 'contract',
    enableLocalEditing: true,
    source,
    customCatalog: contractsCatalog,
    customFilterCatalog: contractsFilterCatalog,
    initialSort: INITIAL_SORT,
  });

  const columns = useMemo<TableColumn[]>(
    () =>
      list.columns
        .filter((c) => !(scope === 'site' && c.key === '_grouped.Address'))
        .map((c) => (CONTRACT_GROUPED_HEADERS[c.key] ? { ...c, header: t(CONTRACT_GROUPED_HEADERS[c.key]!), render: TEMPLATES[c.key], editable: false } : c)),
    [list.columns, scope, t],
  );

  const modified = groupedModifiedTest('contracts');
  const isCellModified = (id: string, columnKey: string) => modified(columnKey, { row: ['contract', id] });

  const firstLink = siteClientIds[0];
  const { handleCreateItem } = list;
  const onCreateItem = useCallback(() => (firstLink && handleCreateItem ? handleCreateItem({ SiteClientId: firstLink }) : null), [firstLink, handleCreateItem]);

  const extraActions = useCallback(
    ({ selectedRows }: TableSelectionChange): TableExtraAction[] => {
      const one = selectedRows.size === 1 ? [...selectedRows][0]! : null;
      const cancel = one ? contractActionAccess(one, 'cancel') : null;
      const invoice = one ? contractActionAccess(one, 'openInvoice') : null;
      const tc = (key: string) => i18next.t(`contractSheet:${key}`);
      const actions: TableExtraAction[] = [
        {
          id: 'cancel-contract',
          icon: <Ban className="size-4" aria-hidden />,
          tooltip: tc('actions.cancel'),
          reason: cancel?.reason,
          variant: 'ghost',
          disabled: !cancel?.enabled,
          onClick: () => {
            if (one) openContractCancellationModal(one);
          },
        },
        {
          id: 'open-contract-invoice',
          icon: <FileText className="size-4" aria-hidden />,
          tooltip: tc('actions.openInvoice'),
          reason: invoice?.reason,
          variant: 'ghost',
          disabled: !invoice?.enabled,
          onClick: () => {
            if (one) openContractInvoice(contracts.getById(one));
          },
        },
      ];
      if (payingClientId) {
        actions.push({
          id: 'plan-periodic-maintenance',
          icon: <CalendarClock className="size-4" aria-hidden />,
          tooltip: t('actions.planPeriodicMaintenance'),
          variant: 'ghost',
          onClick: () => openPeriodicGenerationModal({ clientId: payingClientId }),
        });
      }
      return actions;
    },
    [contracts, payingClientId, t],
  );

  const select = panel.handleSelectionChange;
  const onSelectionChange = useCallback((change: TableSelectionChange) => select([...change.selectedRows]), [select]);
  const editable = !readOnly;

  return (
    <TableWithSidePanel
      frame={{ 'data-contracts-table': scope }}
      panel={panel}
      icon={<FileSignature className="size-4" aria-hidden />}
      titleKey="contracts.drawerTitle"
      placeholderKey="contracts.drawerPlaceholder"
      renderContent={(id) => <ContractDrawerContent contractId={id} />}
    >
      <GenericTable
        {...listTableProps(list, editable)}
        columns={columns}
        isCellModified={isCellModified}
        onCreateItem={editable && firstLink ? onCreateItem : undefined}
        extraActions={extraActions}
        onRowDoubleClick={(r: EntityRecord) => (onRowDoubleClick ? onRowDoubleClick(r) : void openSheet('contract', String(r.Id)))}
        onSelectionChange={onSelectionChange}
      />
    </TableWithSidePanel>
  );
}
