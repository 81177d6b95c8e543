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
import { SelectedRowSidePanel } from '../../modules/sites/components/SelectedRowSidePanel';
import { useSidePanelSelection } from '../../modules/sites/hooks/useSidePanelSelection';
import type { TableColumn } from '../../modules/tables/columns/TableColumn';
import { GenericTable } from '../../modules/tables/components/GenericTable';
import type { TableExtraAction, TableSelectionChange } from '../../modules/tables/components/GenericTableProps';
import { openSheet } from '../../modules/tabs/hooks/useTabNavigation';
import { AddClientSiteModal } from './AddClientSiteModal';
import { ClientSiteDrawerContent } from './ClientSiteDrawerContent';
import { groupedModifiedTest } from './groupedModified';
import {
  accessCellTemplate, coverageCellTemplate, referencesCellTemplate, roleClientCellTemplate, siteAddressCellTemplate,
  siteClientDatesCellTemplate,
} from './siteCells';

const idOf = (v: unknown) => (typeof v === 'string' && v !== '' ? v : null);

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
  const siteCache = useStoreCache(sites);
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

  const data = useMemo(() => {
    const rows = siteCache.filter((s) => linkBySite.has(String(s.Id)));
    rows.sort((a, b) => String(a.Name ?? '').localeCompare(String(b.Name ?? '')));
    return new Map(rows.map((r) => [String(r.Id), r]));
  }, [siteCache, linkBySite]);

  const columns = useMemo<TableColumn[]>(() => {
    const column = (key: string, header: string, width: number, render: TableColumn['render'], sortField?: string): TableColumn => ({
      key,
      header,
      type: 'text',
      editable: false,
      align: 'left',
      width: `${width}px`,
      sortable: sortField !== undefined,
      sortField,
      render,
    });
    return [
      column('_grouped.Adresse', t('sites.columns.address'), 300, siteAddressCellTemplate(), 'Name'),
      column('_sc.RoleClient', t('sites.columns.roleClient'), 200, roleClientCellTemplate(linkBySite)),
      column('_sc.Coverage', t('sites.columns.coverage'), 280, coverageCellTemplate(linkBySite, t)),
      column('_sc.Dates', t('sites.columns.dates'), 160, siteClientDatesCellTemplate(linkBySite)),
      column('_grouped.References', t('sites.columns.references'), 250, referencesCellTemplate()),
      column('_grouped.Acces', t('sites.columns.access'), 200, accessCellTemplate()),
    ];
  }, [linkBySite, t]);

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
          data={data}
          columns={columns}
          keyExtractor={(r: EntityRecord) => String(r.Id)}
          entityName="site"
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
