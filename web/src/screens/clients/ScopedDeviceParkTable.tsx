import { Flame } from 'lucide-react';
import { useCallback, useMemo } from 'react';
import type { EntityRecord } from '../../core/coreTypes';
import { useStoreCache } from '../../data/hooks/useStoreCache';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { useListPage } from '../../modules/lists/hooks/useListPage';
import type { ListFilterCatalog } from '../../modules/lists/utils/ListFilterCatalog';
import { useSidePanelSelection } from '../../modules/sites/hooks/useSidePanelSelection';
import { GenericTable } from '../../modules/tables/components/GenericTable';
import type { TableExtraAction, TableSelectionChange } from '../../modules/tables/components/GenericTableProps';
import { openSheet } from '../../modules/tabs/hooks/useTabNavigation';
import { clientParcCatalog, scopedParkFilterCatalog } from './clientParcCatalog';
import { ClientParcDrawerContent } from './ClientParcDrawerContent';
import { listTableProps } from '../../modules/lists/utils/listTableProps';
import { useParkColumns } from './parkColumns';
import { placeNewDevice } from './placeNewDevice';
import { TableWithSidePanel } from './TableWithSidePanel';

export interface ScopedDeviceParkTableProps {
  /** Fields a device in scope has ({ContractId: id}). */
  matchesScope: Record<string, unknown>;
  scopedDeviceIds?: readonly string[];
  deviceToSiteMap?: ReadonlyMap<string, string>;
  omittedColumns?: readonly string[];
  isReadOnly?: boolean;
  drawerDefaultCollapsed?: boolean;
  onRowDoubleClick?: (device: EntityRecord) => void;
  extraActions?: TableExtraAction[] | ((change: TableSelectionChange) => TableExtraAction[]);
  filterCatalog?: ListFilterCatalog;
  /** Rows can be created (unless read-only): each a device at this site, placed there from today. */
  createAtSite?: string;
}

const idOf = (v: unknown) => (typeof v === 'string' && v !== '' ? v : null);

/** The cached devices of a scope (a contract's, a site's) in the park's grouped columns, with the device side panel. */
export function ScopedDeviceParkTable(props: ScopedDeviceParkTableProps) {
  const { matchesScope, scopedDeviceIds, deviceToSiteMap, omittedColumns, isReadOnly = false, drawerDefaultCollapsed = false } = props;
  const panel = useSidePanelSelection({ defaultCollapsed: drawerDefaultCollapsed });
  const source = useMemo(
    () => ({ type: 'cache' as const, matchesScope, ...(scopedDeviceIds ? { scopedIds: scopedDeviceIds } : {}) }),
    [matchesScope, scopedDeviceIds],
  );
  const list = useListPage({ entityEndpoint: 'device', enableLocalEditing: true, source, customCatalog: clientParcCatalog, customFilterCatalog: props.filterCatalog ?? scopedParkFilterCatalog });
  const placements = useStoreCache(getStoreByName('siteDevice'));
  const deviceToSite = useMemo(() => {
    if (deviceToSiteMap) return deviceToSiteMap;
    const map = new Map<string, string>();
    for (const [id, device] of list.data) {
      const site = idOf(device.SiteId);
      if (site) map.set(id, site);
    }
    return map;
  }, [deviceToSiteMap, list.data]);
  const entryDates = useMemo(() => {
    const map = new Map<string, string>();
    for (const p of placements) {
      const device = idOf(p.DeviceId);
      const entry = idOf(p.EntryDate);
      if (device && entry && !idOf(p.ExitDate) && !map.has(device)) map.set(device, entry);
    }
    return map;
  }, [placements]);
  const columns = useParkColumns(list.columns, deviceToSite, entryDates, omittedColumns);
  const { handleCreateItem } = list;
  const site = props.createAtSite;
  const onCreateItem = useMemo(
    () => (site && !isReadOnly && handleCreateItem ? () => placeNewDevice(handleCreateItem, site) : undefined),
    [site, isReadOnly, handleCreateItem],
  );
  const select = panel.handleSelectionChange;
  const onSelectionChange = useCallback((change: TableSelectionChange) => select([...change.selectedRows]), [select]);

  return (
    <TableWithSidePanel
      frame={{ 'data-scoped-park': '' }}
      panel={panel}
      icon={<Flame className="size-4" aria-hidden />}
      titleKey="parc.drawerTitle"
      placeholderKey="parc.drawerPlaceholder"
      renderContent={(id) => <ClientParcDrawerContent deviceId={id} />}
    >
      <GenericTable
        {...listTableProps(list, !isReadOnly)}
        columns={columns}
        onRefresh={list.onRefresh}
        onCreateItem={onCreateItem}
        extraActions={props.extraActions}
        onRowDoubleClick={(r: EntityRecord) => (props.onRowDoubleClick ? props.onRowDoubleClick(r) : void openSheet('device', String(r.Id)))}
        onSelectionChange={onSelectionChange}
      />
    </TableWithSidePanel>
  );
}
