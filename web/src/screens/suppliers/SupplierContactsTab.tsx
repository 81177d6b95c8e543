import { UserRound } from 'lucide-react';
import { useCallback, useMemo } from 'react';
import type { EntityRecord } from '../../core/coreTypes';
import { useStoreCache } from '../../data/hooks/useStoreCache';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { useFieldLabeler } from '../../kit/form/useFieldLabeler';
import { useSheetReadOnly } from '../../kit/form/useSheetReadOnly';
import { GenericTable } from '../../modules/tables/components/GenericTable';
import type { TableColumn } from '../../modules/tables/columns/TableColumn';
import { SelectedRowSidePanel } from '../../modules/sites/components/SelectedRowSidePanel';
import { useSidePanelSelection } from '../../modules/sites/hooks/useSidePanelSelection';
import { SupplierContactEditor } from './SupplierContactEditor';

const COLUMNS: readonly [string, number][] = [
  ['Name', 200],
  ['Phone', 140],
  ['MobilePhone', 140],
  ['Position', 160],
  ['Email', 200],
];

/** Saves a contact, the address typed for it first when that address is new or changed. */
export async function saveSupplierContact(contactId: string): Promise<void> {
  const contacts = getStoreByName('supplierContact')!;
  const addresses = getStoreByName('address')!;
  const addressId = contacts.getById(contactId)?.AddressId;
  const addressPending = typeof addressId === 'string' && addressId !== '' && (addresses.isItemCreated(addressId) || addresses.isItemModified(addressId));
  const pending = contacts.isItemCreated(contactId) || contacts.isItemModified(contactId) || contacts.isItemDeleted(contactId);
  if (!addressPending && !pending) return;
  if (addressPending) await addresses.save(addressId);
  await contacts.save(contactId);
}

/** The supplier's contacts, read in a table and edited one at a time in the side panel. */
export function SupplierContactsTab({ supplierId }: { supplierId: string }) {
  const fieldLabel = useFieldLabeler('supplierContact');
  const contacts = getStoreByName('supplierContact')!;
  const cache = useStoreCache(contacts);
  const readOnly = useSheetReadOnly();
  const panel = useSidePanelSelection({ defaultCollapsed: false });
  const data = useMemo(() => {
    const rows = cache.filter((c) => c.ArticleSupplierId === supplierId).sort((a, b) => String(a.Name ?? '').localeCompare(String(b.Name ?? '')));
    return new Map(rows.map((r) => [String(r.Id), r]));
  }, [cache, supplierId]);
  const columns = useMemo<TableColumn[]>(
    () => COLUMNS.map(([key, width]) => ({ key, header: fieldLabel(key), type: 'text', editable: false, width: `${width}px`, sortable: false })),
    [fieldLabel],
  );
  const select = panel.handleSelectionChange;
  const onSelectionChange = useCallback((change: { selectedRows: ReadonlySet<string> }) => select([...change.selectedRows]), [select]);
  return (
    <div className="flex h-full min-h-0 gap-3">
      <div className="min-w-0 flex-1">
        <GenericTable
          data={data}
          columns={columns}
          keyExtractor={(r: EntityRecord) => String(r.Id)}
          compact
          entityName="supplierContact"
          isCreatedItem={(key) => contacts.isItemCreated(key)}
          onCreateItem={readOnly ? undefined : (values) => contacts.createItemLocally({ ...values, ArticleSupplierId: supplierId })}
          onMarkForDeletion={readOnly ? undefined : (key) => contacts.markForDeletion(key)}
          onUnmarkForDeletion={readOnly ? undefined : (key) => contacts.unmarkForDeletion(key)}
          isMarkedForDeletion={(key) => contacts.isItemDeleted(key)}
          onSaveItem={saveSupplierContact}
          onSelectionChange={onSelectionChange}
        />
      </div>
      <SelectedRowSidePanel
        selectedRowId={panel.selectedRowId}
        isCollapsed={panel.isCollapsed}
        onToggleCollapse={panel.toggleCollapse}
        icon={<UserRound className="size-4" aria-hidden />}
        titleKey="contacts.drawerTitle"
        placeholderKey="contacts.drawerPlaceholder"
        translationNamespace="articleSupplierSheet"
        renderContent={(id) => <SupplierContactEditor contactId={id} />}
      />
    </div>
  );
}
