import { MapPin, Plus, Star } from 'lucide-react';
import { useCallback, useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { useFilteredStore } from '../../data/hooks/useFilteredStore';
import { useStoreCache } from '../../data/hooks/useStoreCache';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { MODAL_LAYER_CLASS } from '../../kit/dialogs/MODAL_LAYER_CLASS';
import { mountDetachedRoot } from '../../kit/dialogs/mountDetachedRoot';
import { notify } from '../../kit/dialogs/notify';
import { useListPage } from '../../modules/lists/hooks/useListPage';
import type { ListCatalog } from '../../modules/lists/utils/ListCatalog';
import type { ListFilterCatalog } from '../../modules/lists/utils/ListFilterCatalog';
import { SelectedRowSidePanel } from '../../modules/sites/components/SelectedRowSidePanel';
import { useSidePanelSelection } from '../../modules/sites/hooks/useSidePanelSelection';
import type { TableColumn } from '../../modules/tables/columns/TableColumn';
import { GenericTable } from '../../modules/tables/components/GenericTable';
import type { TableExtraAction, TableSelectionChange } from '../../modules/tables/components/GenericTableProps';
import { historyFilter as f } from '../../modules/tables/server/articleHistory/historyFilterSpecs';
import { openSheet } from '../../modules/tabs/hooks/useTabNavigation';
import { AddClientSiteModal } from './AddClientSiteModal';
import { ClientSiteDrawerContent } from './ClientSiteDrawerContent';
import { groupedColumn } from './groupedColumn';
import { groupedModifiedTest } from './groupedModified';
import { listTableProps } from '../../modules/lists/utils/listTableProps';
import {
  accessCellTemplate, coverageCellTemplate, referencesCellTemplate, roleClientCellTemplate, siteAddressCellTemplate,
  siteClientDatesCellTemplate,
} from './siteCells';

const idOf = (v: unknown) => (typeof v === 'string' && v !== '' ? v : null);

/** The sites table's grouped columns, none editable in place (the side panel edits the site). */
export const clientSitesCatalog: ListCatalog = {
  entity: 'site',
  columns: [
    groupedColumn('_grouped.Adresse', 300, 'Name', [
      'address', 'analytic', 'energySupplier', 'salesperson', 'technician', 'vat', 'address.geographicalArea', 'address.residence',
    ]),
    groupedColumn('_sc.RoleClient', 200),
    groupedColumn('_sc.Coverage', 280),
    groupedColumn('_sc.Dates', 160),
    groupedColumn('_grouped.References', 250),
    groupedColumn('_grouped.Acces', 200),
  ],
};

/** A site by its name, its address's city or zip code, each suggesting the sites' values. */
export const clientSitesFilterCatalog: ListFilterCatalog = {
  specs: f.forEntity('site', [f.text('siteName', 'Name', 'site'), f.text('city', 'address.City', 'site'), f.text('zip', 'address.Zip', 'site')]),
};

const HEADERS: Record<string, string> = {
  '_grouped.Adresse': 'sites.columns.address',
  '_sc.RoleClient': 'sites.columns.roleClient',
  '_sc.Coverage': 'sites.columns.coverage',
  '_sc.Dates': 'sites.columns.dates',
  '_grouped.References': 'sites.columns.references',
  '_grouped.Acces': 'sites.columns.access',
};
const INITIAL_SORT = { field: 'Name', direction: 'ASC' } as const;

/** Opens the add-site dialog of a client. */
function openAddClientSiteModal(clientId: string) {
  mountDetachedRoot((close) => <AddClientSiteModal clientId={clientId} onClose={close} onSaved={() => undefined} />, MODAL_LAYER_CLASS);
}

/**
 * The client's sites, one row a site, drawn over the client's link there (its role,
 * coverage and dates) and the site's address; the selected one is edited in the side panel.
 * Rows are neither created nor deleted here: sites are added through the add-site dialog.
 */
export function ClientSitesTab({ clientId }: { clientId: string }) {
  const { t } = useTranslation('clientSheet');
  const sites = getStoreByName('site')!;
  const clients = getStoreByName('client')!;
  const links = useFilteredStore(getStoreByName('siteClient'), 'ClientId', clientId);
  // An address of a site changed: its cells and markers are drawn again.
  useStoreCache(getStoreByName('address'));
  const panel = useSidePanelSelection({ defaultCollapsed: false });

  const linkBySite = useMemo(() => {
    const map = new Map<string, EntityRecord>();
    for (const link of links) {
      const siteId = idOf(link.SiteId);
      if (siteId && !map.has(siteId)) map.set(siteId, link);
    }
    return map;
  }, [links]);

  const scopedIds = useMemo(() => [...linkBySite.keys()], [linkBySite]);
  const source = useMemo(() => ({ type: 'cache' as const, scopedIds }), [scopedIds]);
  const list = useListPage({
    entityEndpoint: 'site',
    source,
    customCatalog: clientSitesCatalog,
    customFilterCatalog: clientSitesFilterCatalog,
    initialSort: INITIAL_SORT,
  });

  const columns = useMemo<TableColumn[]>(() => {
    const templates: Record<string, TableColumn['render']> = {
      '_grouped.Adresse': siteAddressCellTemplate(),
      '_sc.RoleClient': roleClientCellTemplate(linkBySite),
      '_sc.Coverage': coverageCellTemplate(linkBySite, t),
      '_sc.Dates': siteClientDatesCellTemplate(linkBySite),
      '_grouped.References': referencesCellTemplate(),
      '_grouped.Acces': accessCellTemplate(),
    };
    return list.columns.map((c) => (HEADERS[c.key] ? { ...c, header: t(HEADERS[c.key]!), render: templates[c.key], editable: false } : c));
  }, [list.columns, linkBySite, t]);

  // A new test for each drawing: the stored versions are read afresh.
  const modified = groupedModifiedTest('sites');
  const isCellModified = (siteId: string, columnKey: string) => {
    const site = sites.getById(siteId);
    return modified(columnKey, { site: siteId, link: idOf(linkBySite.get(siteId)?.Id), address: idOf(site?.AddressId) });
  };

  const setPrimary = useCallback(
    async (siteId: string) => {
      const label = t('sites.setPrimary');
      if (!(await notify.confirm(t('sites.setPrimaryConfirm'), { title: label, confirmLabel: label }))) return;
      clients.updateItemLocally(clientId, { SiteId: siteId });
      try {
        await clients.save(clientId);
      } catch {
        // The store showed why.
      }
    },
    [clients, clientId, t],
  );

  const extraActions = useCallback(
    ({ selectedRows }: TableSelectionChange): TableExtraAction[] => {
      const one = selectedRows.size === 1 ? [...selectedRows][0]! : null;
      return [
        {
          id: 'set-primary-site',
          icon: <Star className="size-4" aria-hidden />,
          tooltip: t('sites.setPrimary'),
          variant: 'warning',
          disabled: one === null,
          onClick: () => {
            if (one) void setPrimary(one);
          },
        },
        { id: 'add-site-to-client', icon: <Plus className="size-4" aria-hidden />, tooltip: t('sites.addSite'), variant: 'success', onClick: () => openAddClientSiteModal(clientId) },
      ];
    },
    [clientId, setPrimary, t],
  );

  const select = panel.handleSelectionChange;
  const onSelectionChange = useCallback((change: TableSelectionChange) => select([...change.selectedRows]), [select]);

  return (
    <div className="flex h-full min-h-0 gap-3" data-client-sites={clientId}>
      <div className="min-w-0 flex-1">
        <GenericTable
          {...listTableProps(list, false)}
          columns={columns}
          isCellModified={isCellModified}
          extraActions={extraActions}
          onRowDoubleClick={(r) => void openSheet('site', String(r.Id))}
          onSelectionChange={onSelectionChange}
        />
      </div>
      <SelectedRowSidePanel
        selectedRowId={panel.selectedRowId}
        isCollapsed={panel.isCollapsed}
        onToggleCollapse={panel.toggleCollapse}
        icon={<MapPin className="size-4" aria-hidden />}
        titleKey="sites.editTitle"
        placeholderKey="sites.editPlaceholder"
        renderContent={(siteId) => <ClientSiteDrawerContent siteId={siteId} siteClientId={idOf(linkBySite.get(siteId)?.Id)} />}
      />
    </div>
  );
}
