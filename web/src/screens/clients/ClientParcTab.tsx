import { Copy, Flame, MoveRight } from 'lucide-react';
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { useStoreCache } from '../../data/hooks/useStoreCache';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { MODAL_LAYER_CLASS } from '../../kit/dialogs/MODAL_LAYER_CLASS';
import { mountDetachedRoot } from '../../kit/dialogs/mountDetachedRoot';
import { useSheetReadOnly } from '../../kit/form/useSheetReadOnly';
import { useListPage } from '../../modules/lists/hooks/useListPage';
import { useSidePanelSelection } from '../../modules/sites/hooks/useSidePanelSelection';
import { GenericTable } from '../../modules/tables/components/GenericTable';
import type { TableExtraAction, TableSelectionChange } from '../../modules/tables/components/GenericTableProps';
import type { ActiveFilter } from '../../modules/tables/filters/ActiveFilter';
import { openSheet } from '../../modules/tabs/hooks/useTabNavigation';
import { AddClientDeviceModal } from './AddClientDeviceModal';
import { clientParcCatalog, clientParcFilterCatalog, OWNED_SITES_FILTER } from './clientParcCatalog';
import { ClientParcDrawerContent } from './ClientParcDrawerContent';
import { duplicateDevices } from './duplicateDevices';
import { groupedModifiedTest } from './groupedModified';
import { MoveDeviceSitePopup } from './MoveDeviceSitePopup';
import { placeNewDevice } from './placeNewDevice';
import { useParkColumns } from './parkColumns';
import { listTableProps } from '../../modules/lists/utils/listTableProps';
import { TableWithSidePanel } from './TableWithSidePanel';
import { useSitePlacements } from './useSitePlacements';
import * as coreOps from '../../modules/clientPanels/coreOps';

const ownSitesFilter = (on: boolean): ActiveFilter => ({ id: 'ownedSitesOnly', spec: OWNED_SITES_FILTER, operator: '=', value: on });

/**
 * The devices placed at the client's sites (its own sites only while "Sites propres" is on),
 * edited locally: grouped cells, a side panel with the whole device, and the add, move and
 * duplicate actions.
 */
export function ClientParcTab({ clientId }: { clientId: string }) {
  const { t } = useTranslation('clientSheet');
  const links = useStoreCache(getStoreByName('siteClient'));
  const placements = useStoreCache(getStoreByName('siteDevice'));
  const client = useStoreItem(getStoreByName('client'), clientId);
  const readOnly = useSheetReadOnly();
  const [ownSitesOnly, setOwnSitesOnly] = useState(true);
  const panel = useSidePanelSelection({ defaultCollapsed: false });

  // Every site the client is linked to, whichever the filter shows.
  const linkedSites = useMemo(
    () => links.filter((l) => l.ClientId === clientId && typeof l.SiteId === 'string' && l.SiteId !== '').map((l) => l.SiteId as string),
    [links, clientId],
  );
  useSitePlacements(linkedSites);
  const scope = useMemo(
    () => coreOps.clientParkScope(clientId, ownSitesOnly),
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the caches stand for the records read
    [links, placements, clientId, ownSitesOnly],
  );
  const deviceToSite = useMemo(() => new Map(Object.entries(scope.deviceSite)), [scope]);
  const entryDates = useMemo(() => new Map(Object.entries(scope.entryDate)), [scope]);
  const source = useMemo(() => ({ type: 'cache' as const, scopedIds: scope.deviceIds }), [scope]);
  const list = useListPage({
    entityEndpoint: 'device',
    enableLocalEditing: true,
    source,
    customCatalog: clientParcCatalog,
    customFilterCatalog: clientParcFilterCatalog,
  });
  const columns = useParkColumns(list.columns, deviceToSite, entryDates);

  // The own-sites filter narrows the scope on the page; the other filters go to the list.
  const { handleFilterChange } = list;
  const onFilterChange = useCallback(
    (filters: ActiveFilter[]) => {
      const own = filters.find((f) => f.spec.key === OWNED_SITES_FILTER.key);
      setOwnSitesOnly(own?.value === true);
      handleFilterChange(filters.filter((f) => f.spec.key !== OWNED_SITES_FILTER.key));
    },
    [handleFilterChange],
  );
  // Shown applied from the start: the flag starts on each time the tab mounts.
  const [ownShown, setOwnShown] = useState(false);
  const applied = useRef(false);
  useEffect(() => {
    if (applied.current || list.filterSpecs.length === 0) return;
    applied.current = true;
    setOwnShown(true);
    setOwnSitesOnly(true);
  }, [list.filterSpecs]);
  const activeFilters = useMemo(
    () => (ownShown ? [ownSitesFilter(ownSitesOnly), ...list.activeFilters] : list.activeFilters),
    [ownShown, ownSitesOnly, list.activeFilters],
  );
  const filterSpecs = useMemo(
    () => (list.filterSpecs.some((s) => s.key === OWNED_SITES_FILTER.key) ? list.filterSpecs : [OWNED_SITES_FILTER, ...list.filterSpecs]),
    [list.filterSpecs],
  );

  const modified = groupedModifiedTest('park');
  const isCellModified = (id: string, columnKey: string) => modified(columnKey, { row: ['device', id] });

  const { handleCreateItem } = list;
  const activeSites = scope.activeSites;
  // The device made once its site is chosen is selected, as a row added at once would be, so
  // that the side panel edits it.
  const [focusRowRequest, setFocusRowRequest] = useState<{ rowId: string; tick: number } | null>(null);
  const onCreateItem = useCallback(() => {
    const defaultSiteId = typeof client?.SiteId === 'string' && client.SiteId !== '' ? client.SiteId : null;
    const place = (siteId: string) => {
      const id = placeNewDevice(handleCreateItem, siteId);
      if (id) setFocusRowRequest((last) => ({ rowId: id, tick: (last?.tick ?? 0) + 1 }));
    };
    mountDetachedRoot(
      (close) => <AddClientDeviceModal defaultSiteId={defaultSiteId} siteIds={activeSites} onConfirm={place} onClose={close} />,
      MODAL_LAYER_CLASS,
    );
    return null;
  }, [client, activeSites, handleCreateItem]);

  const rowCount = list.pagination.totalItems;
  const extraActions = useCallback(
    ({ selectedRows }: TableSelectionChange): TableExtraAction[] => {
      const ids = [...selectedRows];
      return [
        {
          id: 'move-device-site',
          icon: <MoveRight className="size-4" aria-hidden />,
          tooltip: t('parc.moveDevice'),
          variant: 'info',
          disabled: ids.length !== 1,
          onClick: () => {
            if (ids.length === 1) mountDetachedRoot((close) => <MoveDeviceSitePopup deviceId={ids[0]!} onClose={close} />, MODAL_LAYER_CLASS);
          },
        },
        {
          id: 'duplicate-device',
          icon: <Copy className="size-4" aria-hidden />,
          tooltip: t('parc.duplicateDevice'),
          variant: 'info',
          disabled: ids.length === 0,
          onClick: () => {
            if (ids.length > 0) duplicateDevices(ids, coreOps.duplicateOrders(rowCount, ids.length)[0]!);
          },
        },
      ];
    },
    [rowCount, t],
  );

  const select = panel.handleSelectionChange;
  const onSelectionChange = useCallback((change: TableSelectionChange) => select([...change.selectedRows]), [select]);
  const editable = !readOnly;

  return (
    <TableWithSidePanel
      frame={{ 'data-client-parc': clientId }}
      panel={panel}
      icon={<Flame className="size-4" aria-hidden />}
      titleKey="parc.drawerTitle"
      placeholderKey="parc.drawerPlaceholder"
      renderContent={(id) => <ClientParcDrawerContent deviceId={id} clientId={clientId} />}
    >
      <GenericTable
        {...listTableProps(list, editable)}
        columns={columns}
        filterSpecs={filterSpecs}
        activeFilters={activeFilters}
        onFilterChange={onFilterChange}
        isCellModified={isCellModified}
        onCreateItem={editable && handleCreateItem ? onCreateItem : undefined}
        extraActions={extraActions}
        onRowDoubleClick={(r: EntityRecord) => void openSheet('device', String(r.Id))}
        onSelectionChange={onSelectionChange}
        focusRowRequest={focusRowRequest}
      />
    </TableWithSidePanel>
  );
}
