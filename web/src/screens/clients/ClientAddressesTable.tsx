import { Mail, MapPin, Phone, Printer, Smartphone } from 'lucide-react';
import { memo, useCallback, useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import i18next from 'i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { useStoreCache } from '../../data/hooks/useStoreCache';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { useSheetReadOnly } from '../../kit/form/useSheetReadOnly';
import { EntityLabel } from '../../kit/search/EntityLabel';
import { useListPage } from '../../modules/lists/hooks/useListPage';
import type { ListCatalog } from '../../modules/lists/utils/ListCatalog';
import type { ListFilterCatalog } from '../../modules/lists/utils/ListFilterCatalog';
import { SelectedRowSidePanel } from '../../modules/sites/components/SelectedRowSidePanel';
import { useSidePanelSelection } from '../../modules/sites/hooks/useSidePanelSelection';
import type { TableColumn } from '../../modules/tables/columns/TableColumn';
import { GenericTable } from '../../modules/tables/components/GenericTable';
import type { TableSelectionChange } from '../../modules/tables/components/GenericTableProps';
import { historyFilter as f } from '../../modules/tables/server/articleHistory/historyFilterSpecs';
import { ADDRESS_TYPE_CONFIG, CLIENT_ADDRESS_TYPE } from './clientAddressTypes';
import { ClientAddressDrawerContent } from './ClientAddressDrawerContent';
import { groupedColumn } from './groupedColumn';
import { groupedModifiedTest } from './groupedModified';
import { listTableProps } from '../../modules/lists/utils/listTableProps';
import { AccessCell } from './siteCells';
import * as coreOps from '../../modules/clientPanels/coreOps';

const DASH = <span className="opacity-40">—</span>;
const text = (v: unknown) => (v === null || v === undefined ? '' : String(v).trim());
const idOf = (v: unknown) => (typeof v === 'string' && v !== '' ? v : null);
const fieldLabel = (entity: string, field: string) => coreOps.getFieldLabel(entity, field, i18next.language);
const entityLabel = (entity: string) => i18next.t(`entities:${entity}._label`, { defaultValue: entity });

/** The addresses table's columns, none editable in place (the side panel edits the row). */
export const clientAddressesCatalog: ListCatalog = {
  entity: 'clientAddress',
  columns: [
    groupedColumn('AddressType', 140, 'AddressType', ['address', 'address.geographicalArea', 'address.residence']),
    groupedColumn('_grouped.Identity', 220, 'Name'),
    groupedColumn('_grouped.Contact', 240),
    groupedColumn('_grouped.Adresse', 320, 'address.City'),
    groupedColumn('_grouped.Acces', 200),
    { ...groupedColumn('ContractHolder', 110, 'ContractHolder'), type: 'boolean', align: 'center' },
  ],
};

/** An address by its type, name, e-mail, or its address's city or zip code; texts suggest the rows' values. */
export const clientAddressesFilterCatalog: ListFilterCatalog = {
  specs: f.forEntity('clientAddress', [
    {
      key: 'addressType',
      type: 'multiselect',
      fieldName: 'AddressType',
      options: ADDRESS_TYPE_CONFIG.map((c) => ({ value: c.value, labelKey: `clientSheet:${c.key}` })),
    },
    f.text('name', 'Name', 'clientAddress'),
    f.text('email', 'Email', 'clientAddress'),
    f.text('city', 'address.City', 'clientAddress'),
    f.text('zip', 'address.Zip', 'clientAddress'),
  ]),
};

const HEADERS: Record<string, string> = {
  AddressType: 'addresses.columns.type',
  '_grouped.Identity': 'addresses.columns.identity',
  '_grouped.Contact': 'addresses.columns.contact',
  '_grouped.Adresse': 'addresses.columns.address',
  '_grouped.Acces': 'addresses.columns.access',
};
const TEMPLATES: Record<string, TableColumn['render']> = {
  AddressType: (v) => <TypeCell value={v} />,
  '_grouped.Identity': (_v, r) => <IdentityCell row={r} />,
  '_grouped.Contact': (_v, r) => <ContactCell row={r} />,
  '_grouped.Adresse': (_v, r) => <ClientAddressCell addressId={idOf(r.AddressId)} />,
  '_grouped.Acces': (_v, r) => <AccessCell addressId={idOf(r.AddressId)} />,
};

/** Saves a client address row, its address first when that one is new or changed. */
export async function saveClientAddress(rowId: string): Promise<void> {
  const rows = getStoreByName('clientAddress')!;
  const addresses = getStoreByName('address')!;
  const addressId = idOf(rows.getById(rowId)?.AddressId);
  const addressPending = !!addressId && (addresses.isItemCreated(addressId) || addresses.isItemModified(addressId));
  if (!addressPending && !rows.isItemCreated(rowId) && !rows.isItemModified(rowId) && !rows.isItemDeleted(rowId)) return;
  if (addressPending) await addresses.save(addressId);
  await rows.save(rowId);
}

function TypeCell({ value }: { value: unknown }) {
  const type = ADDRESS_TYPE_CONFIG.find((c) => c.value === value);
  if (!type) return text(value) === '' ? DASH : <span>{text(value)}</span>;
  const Icon = type.icon;
  return (
    <span className={`inline-flex items-center gap-1 ${type.color}`} data-address-type={type.value}>
      <Icon className="size-3.5" aria-hidden />
      {i18next.t(`clientSheet:${type.key}`)}
    </span>
  );
}

function IdentityCell({ row }: { row: EntityRecord }) {
  const name = [text(row.Civility), text(row.Name)].filter((p) => p !== '').join(' ');
  if (name === '' && text(row.Position) === '') return DASH;
  return (
    <div className="flex flex-col">
      {name !== '' && <span className="truncate font-bold">{name}</span>}
      {text(row.Position) !== '' && <span className="truncate text-xs">{text(row.Position)}</span>}
    </div>
  );
}

const CONTACT = [
  ['Phone', Phone],
  ['MobilePhone', Smartphone],
  ['Fax', Printer],
  ['Email', Mail],
] as const;

function ContactCell({ row }: { row: EntityRecord }) {
  const set = CONTACT.filter(([f]) => text(row[f]) !== '');
  if (set.length === 0) return DASH;
  return (
    <div className="flex flex-col">
      {set.map(([f, Icon]) => (
        <span key={f} className="inline-flex items-center gap-1 truncate text-xs">
          <Icon className="size-3 opacity-60" aria-hidden />
          {text(row[f])}
        </span>
      ))}
    </div>
  );
}

/** A client address's postal address: street line in bold, country, complement, area and residence. */
export const ClientAddressCell = memo(function ClientAddressCell({ addressId }: { addressId: string | null }) {
  const address = useStoreItem(getStoreByName('address'), addressId);
  if (!addressId) return DASH;
  if (!address) return <EntityLabel storeName="address" id={addressId} />;
  const street = [text(address.Address1), text(address.Zip), text(address.City)].filter((p) => p !== '').join(', ');
  const area = idOf(address.GeographicalAreaId);
  const residence = idOf(address.ResidenceId);
  const line = (label: string, value: React.ReactNode) => (
    <div className="truncate text-xs leading-tight">
      <span className="opacity-60">{label} : </span>
      {value}
    </div>
  );
  return (
    <div className="flex flex-col">
      {street !== '' && <span className="truncate font-bold">{street}</span>}
      {text(address.Country) !== '' && <span className="truncate text-xs">{text(address.Country)}</span>}
      {text(address.AdditionalAddress) !== '' && line(fieldLabel('address', 'AdditionalAddress'), text(address.AdditionalAddress))}
      {line(entityLabel('geographicalArea'), area ? <EntityLabel storeName="geographicalArea" id={area} /> : DASH)}
      {line(entityLabel('residence'), residence ? <EntityLabel storeName="residence" id={residence} /> : DASH)}
    </div>
  );
});

/** The client's contact, billing and delivery addresses, edited locally, one row at a time in the side panel. */
export function ClientAddressesTable({ clientId }: { clientId: string }) {
  const { t } = useTranslation('clientSheet');
  const rows = getStoreByName('clientAddress')!;
  useStoreCache(getStoreByName('address'));
  const readOnly = useSheetReadOnly();
  const panel = useSidePanelSelection({ defaultCollapsed: false });
  const source = useMemo(() => ({ type: 'cache' as const, matchesScope: { ClientId: clientId } }), [clientId]);
  const list = useListPage({
    entityEndpoint: 'clientAddress',
    enableLocalEditing: true,
    source,
    customCatalog: clientAddressesCatalog,
    customFilterCatalog: clientAddressesFilterCatalog,
  });
  const columns = useMemo<TableColumn[]>(
    () =>
      list.columns.map((c) =>
        c.key === 'ContractHolder'
          ? { ...c, header: fieldLabel('clientAddress', 'ContractHolder'), editable: false }
          : HEADERS[c.key]
            ? { ...c, header: t(HEADERS[c.key]!), render: TEMPLATES[c.key], editable: false }
            : c,
      ),
    [list.columns, t],
  );
  const { handleCreateItem } = list;
  const onCreateItem = useCallback(
    () => handleCreateItem?.({ ClientId: clientId, AddressType: CLIENT_ADDRESS_TYPE.CONTACT, ContractHolder: false }) ?? null,
    [handleCreateItem, clientId],
  );

  const modified = groupedModifiedTest('addresses');
  const isCellModified = (rowId: string, columnKey: string) =>
    modified(columnKey, { row: ['clientAddress', rowId], address: idOf(rows.getById(rowId)?.AddressId) });

  const select = panel.handleSelectionChange;
  const onSelectionChange = useCallback((change: TableSelectionChange) => select([...change.selectedRows]), [select]);

  return (
    <div className="flex h-full min-h-0 gap-3" data-client-addresses={clientId}>
      <div className="min-w-0 flex-1">
        <GenericTable
          {...listTableProps(list, !readOnly)}
          columns={columns}
          isCellModified={isCellModified}
          onCreateItem={readOnly ? undefined : onCreateItem}
          onSaveItem={saveClientAddress}
          onSelectionChange={onSelectionChange}
        />
      </div>
      <SelectedRowSidePanel
        selectedRowId={panel.selectedRowId}
        isCollapsed={panel.isCollapsed}
        onToggleCollapse={panel.toggleCollapse}
        icon={<MapPin className="size-4" aria-hidden />}
        titleKey="addresses.title"
        placeholderKey="addresses.placeholder"
        renderContent={(id) => <ClientAddressDrawerContent clientAddressId={id} />}
      />
    </div>
  );
}

/** The addresses tab: the table, once the client has an id. */
export function ClientAddressesSection({ clientId }: { clientId: string }) {
  return clientId ? <ClientAddressesTable clientId={clientId} /> : null;
}
