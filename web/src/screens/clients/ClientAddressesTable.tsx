import { Mail, MapPin, Phone, Printer, Smartphone } from 'lucide-react';
import { memo, useCallback, useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import i18next from 'i18next';
import { callCore } from '../../core/callCore';
import type { EntityRecord } from '../../core/coreTypes';
import { useFilteredStore } from '../../data/hooks/useFilteredStore';
import { useStoreCache } from '../../data/hooks/useStoreCache';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { useSheetReadOnly } from '../../kit/form/useSheetReadOnly';
import { EntityLabel } from '../../kit/search/EntityLabel';
import { SelectedRowSidePanel } from '../../modules/sites/components/SelectedRowSidePanel';
import { useSidePanelSelection } from '../../modules/sites/hooks/useSidePanelSelection';
import type { TableColumn } from '../../modules/tables/columns/TableColumn';
import { GenericTable } from '../../modules/tables/components/GenericTable';
import type { TableSelectionChange } from '../../modules/tables/components/GenericTableProps';
import { ADDRESS_TYPE_CONFIG, CLIENT_ADDRESS_TYPE } from './clientAddressTypes';
import { ClientAddressDrawerContent } from './ClientAddressDrawerContent';
import { groupedModifiedTest } from './groupedModified';
import { AccessCell } from './siteCells';

const DASH = <span className="opacity-40">—</span>;
const text = (v: unknown) => (v === null || v === undefined ? '' : String(v).trim());
const idOf = (v: unknown) => (typeof v === 'string' && v !== '' ? v : null);
const fieldLabel = (entity: string, field: string) => callCore<string>('getFieldLabel', entity, field, i18next.language);
const entityLabel = (entity: string) => i18next.t(`entities:${entity}._label`, { defaultValue: entity });

/** Saves a client address row, its address first when that one is new or changed. */
export async function saveClientAddress(rowId: string): Promise<void> {
  const rows = getStoreByName('clientAddress')!;
  const addresses = getStoreByName('address')!;
  const addressId = idOf(rows.getById(rowId)?.AddressId);
  if (addressId && (addresses.isItemCreated(addressId) || addresses.isItemModified(addressId))) await addresses.save(addressId);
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
  const cached = useFilteredStore(rows, 'ClientId', clientId);
  useStoreCache(getStoreByName('address'));
  const readOnly = useSheetReadOnly();
  const panel = useSidePanelSelection({ defaultCollapsed: false });
  const data = useMemo(() => new Map(cached.map((r) => [String(r.Id), r])), [cached]);
  const columns = useMemo<TableColumn[]>(() => {
    const column = (key: string, header: string, width: number, render?: TableColumn['render'], sortField?: string, type: TableColumn['type'] = 'text'): TableColumn => ({
      key,
      header,
      type,
      editable: false,
      align: type === 'boolean' ? 'center' : 'left',
      width: `${width}px`,
      sortable: sortField !== undefined,
      sortField,
      render,
    });
    return [
      column('AddressType', t('addresses.columns.type'), 140, (v) => <TypeCell value={v} />, 'AddressType'),
      column('_grouped.Identity', t('addresses.columns.identity'), 220, (_v, r) => <IdentityCell row={r} />, 'Name'),
      column('_grouped.Contact', t('addresses.columns.contact'), 240, (_v, r) => <ContactCell row={r} />),
      column('_grouped.Adresse', t('addresses.columns.address'), 320, (_v, r) => <ClientAddressCell addressId={idOf(r.AddressId)} />, 'address.City'),
      column('_grouped.Acces', t('addresses.columns.access'), 200, (_v, r) => <AccessCell addressId={idOf(r.AddressId)} />),
      column('ContractHolder', fieldLabel('clientAddress', 'ContractHolder'), 110, undefined, 'ContractHolder', 'boolean'),
    ];
  }, [t]);

  const modified = groupedModifiedTest('addresses');
  const isCellModified = (rowId: string, columnKey: string) =>
    modified(columnKey, { row: ['clientAddress', rowId], address: idOf(rows.getById(rowId)?.AddressId) });

  const select = panel.handleSelectionChange;
  const onSelectionChange = useCallback((change: TableSelectionChange) => select([...change.selectedRows]), [select]);

  return (
    <div className="flex h-full min-h-0 gap-3" data-client-addresses={clientId}>
      <div className="min-w-0 flex-1">
        <GenericTable
          data={data}
          columns={columns}
          keyExtractor={(r: EntityRecord) => String(r.Id)}
          entityName="clientAddress"
          isCellModified={isCellModified}
          isCreatedItem={(key) => rows.isItemCreated(key)}
          onCreateItem={readOnly ? undefined : () => rows.createItemLocally({ ClientId: clientId, AddressType: CLIENT_ADDRESS_TYPE.CONTACT, ContractHolder: false })}
          onMarkForDeletion={readOnly ? undefined : (key) => rows.markForDeletion(key)}
          onUnmarkForDeletion={readOnly ? undefined : (key) => rows.unmarkForDeletion(key)}
          isMarkedForDeletion={(key) => rows.isItemDeleted(key)}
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
