import { Plus, Users } from 'lucide-react';
import { useCallback, useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { useStoreCache } from '../../data/hooks/useStoreCache';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { MODAL_LAYER_CLASS } from '../../kit/dialogs/MODAL_LAYER_CLASS';
import { mountDetachedRoot } from '../../kit/dialogs/mountDetachedRoot';
import { useListPage } from '../../modules/lists/hooks/useListPage';
import type { ListCatalog } from '../../modules/lists/utils/ListCatalog';
import type { ListFilterCatalog } from '../../modules/lists/utils/ListFilterCatalog';
import { SelectedRowSidePanel } from '../../modules/sites/components/SelectedRowSidePanel';
import { useCollapsibleSections } from '../../modules/sites/hooks/useCollapsibleSections';
import { useSidePanelSelection } from '../../modules/sites/hooks/useSidePanelSelection';
import type { TableColumn } from '../../modules/tables/columns/TableColumn';
import { GenericTable } from '../../modules/tables/components/GenericTable';
import type { TableExtraAction, TableSelectionChange } from '../../modules/tables/components/GenericTableProps';
import type { FilterSpec } from '../../modules/tables/filters/FilterSpec';
import { historyFilter } from '../../modules/tables/server/articleHistory/historyFilterSpecs';
import { openSheet } from '../../modules/tabs/hooks/useTabNavigation';
import { groupedColumn } from '../clients/groupedColumn';
import { groupedModifiedTest } from '../clients/groupedModified';
import { listTableProps } from '../../modules/lists/utils/listTableProps';
import { SiteClientFormSections } from '../clients/SiteClientFormSections';
import { coverageCellTemplate, roleClientCellTemplate, siteClientDatesCellTemplate } from '../clients/siteCells';
import { AddClientToSiteModal } from './AddClientToSiteModal';
import { ClientCardCell } from './ClientCardCell';

const HEADERS: Record<string, string> = {
  '_grouped.ClientCard': 'clients.columns.client',
  '_sc.RoleClient': 'clients.columns.roleClient',
  '_sc.Coverage': 'clients.columns.coverage',
  '_sc.Dates': 'clients.columns.dates',
};

const siteClientsCatalog: ListCatalog = {
  entity: 'client',
  columns: [
    groupedColumn('_grouped.ClientCard', 280, 'Reference', ['physicalEntity', 'legalEntity']),
    groupedColumn('_sc.RoleClient', 200),
    groupedColumn('_sc.Coverage', 200),
    groupedColumn('_sc.Dates', 250),
  ],
};
const siteClientsFilters: ListFilterCatalog = {
  specs: historyFilter.forEntity('client', [
    { key: 'reference', type: 'text', fieldName: 'Reference' } as FilterSpec,
    { key: 'email', type: 'text', fieldName: 'Email' } as FilterSpec,
    { key: 'homePhone', type: 'text', fieldName: 'HomePhone' } as FilterSpec,
  ]),
};

const idOf = (v: unknown) => (typeof v === 'string' && v !== '' ? v : null);

/** The cached links of the site, one per client: the first found. */
function useLinkByClient(siteId: string): ReadonlyMap<string, EntityRecord> {
  const links = useStoreCache(getStoreByName('siteClient'));
  return useMemo(() => {
    const map = new Map<string, EntityRecord>();
    for (const link of links) {
      const client = idOf(link.ClientId);
      if (link.SiteId === siteId && client && !map.has(client)) map.set(client, link);
    }
    return map;
  }, [links, siteId]);
}

const GROUPS = ['role', 'coverage', 'dates'] as const;

/** The selected client's link: its role, coverage and dates, each group open at first and foldable. */
function SiteClientDrawer({ linkId }: { linkId: string }) {
  const { t } = useTranslation('siteSheet');
  const sections = useCollapsibleSections(GROUPS, false);
  const collapse = (key: string) => ({ isCollapsible: true, isCollapsed: sections.isCollapsed(key), onToggleCollapse: () => sections.toggle(key) });
  return (
    <div className="flex flex-col gap-3 p-2" data-site-client-drawer={linkId}>
      <SiteClientFormSections
        siteClientId={linkId}
        labels={{
          roleTitle: t('clientDrawer.role'),
          coverageTitle: t('clientDrawer.coverage'),
          datesTitle: t('clientDrawer.dates'),
          maintenance: t('clientDrawer.maintenance'),
          repair: t('clientDrawer.repair'),
        }}
        roleCollapse={collapse('role')}
        coverageCollapse={collapse('coverage')}
        datesCollapse={collapse('dates')}
      />
    </div>
  );
}

/**
 * The clients of a site, each once with its link there (role, coverage, dates), edited in the
 * side panel; a client is attached through the add-client dialog. Crossing a row out marks the
 * client itself.
 */
export function SiteClientsTab({ siteId, isReadOnly = false }: { siteId: string; isReadOnly?: boolean }) {
  const { t } = useTranslation('siteSheet');
  const { t: tc } = useTranslation('clientSheet');
  const linkByClient = useLinkByClient(siteId);
  const clientIds = useMemo(() => [...linkByClient.keys()], [linkByClient]);
  const source = useMemo(() => ({ type: 'cache' as const, scopedIds: clientIds }), [clientIds]);
  const list = useListPage({ entityEndpoint: 'client', enableLocalEditing: true, source, customCatalog: siteClientsCatalog, customFilterCatalog: siteClientsFilters });
  const panel = useSidePanelSelection({ defaultCollapsed: false });

  const columns = useMemo<TableColumn[]>(() => {
    const templates: Record<string, TableColumn['render']> = {
      '_grouped.ClientCard': (_v, row) => <ClientCardCell client={row} />,
      '_sc.RoleClient': roleClientCellTemplate(linkByClient),
      '_sc.Coverage': coverageCellTemplate(linkByClient, tc),
      '_sc.Dates': siteClientDatesCellTemplate(linkByClient),
    };
    return list.columns.map((c) => (HEADERS[c.key] ? { ...c, header: t(HEADERS[c.key]!), render: templates[c.key], editable: false } : { ...c, editable: false }));
  }, [list.columns, linkByClient, t, tc]);

  const modified = groupedModifiedTest('siteClients');
  const isCellModified = (clientId: string, columnKey: string) => modified(columnKey, { row: ['client', clientId], link: idOf(linkByClient.get(clientId)?.Id) });

  const { onRefresh } = list;
  const extraActions = useMemo<TableExtraAction[]>(
    () =>
      isReadOnly
        ? []
        : [
            {
              id: 'add-client-to-site',
              icon: <Plus className="size-4" aria-hidden />,
              tooltip: t('clients.addClient'),
              variant: 'success',
              onClick: () =>
                mountDetachedRoot((close) => <AddClientToSiteModal siteId={siteId} onClose={close} onSaved={() => onRefresh?.()} />, MODAL_LAYER_CLASS),
            },
          ],
    [isReadOnly, siteId, t, onRefresh],
  );
  const select = panel.handleSelectionChange;
  const onSelectionChange = useCallback((change: TableSelectionChange) => select([...change.selectedRows]), [select]);

  return (
    <div className="flex h-full min-h-0 gap-3" data-site-clients={siteId}>
      <div className="min-w-0 flex-1">
        <GenericTable
          {...listTableProps(list, !isReadOnly)}
          columns={columns}
          isCellModified={isCellModified}
          onRefresh={onRefresh}
          extraActions={extraActions}
          onRowDoubleClick={(r: EntityRecord) => void openSheet('client', String(r.Id))}
          onSelectionChange={onSelectionChange}
        />
      </div>
      <SelectedRowSidePanel
        selectedRowId={panel.selectedRowId}
        isCollapsed={panel.isCollapsed}
        onToggleCollapse={panel.toggleCollapse}
        icon={<Users className="size-4" aria-hidden />}
        titleKey="clients.drawerTitle"
        placeholderKey="clients.drawerPlaceholder"
        translationNamespace="siteSheet"
        renderContent={(clientId) => {
          const link = idOf(linkByClient.get(clientId)?.Id);
          return link ? <SiteClientDrawer linkId={link} /> : null;
        }}
      />
    </div>
  );
}
