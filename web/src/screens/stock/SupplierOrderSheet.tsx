import { ArrowLeftRight, ChevronDown, ChevronUp, Copy, FileText, FolderOpen, Info, PackageCheck, Truck } from 'lucide-react';
import { useEffect, useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { useStoreVersion } from '../../data/hooks/useStoreVersion';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { DatePicker } from '../../kit/dates/DatePicker';
import type { BannerActionButton } from '../../kit/entitySheet/BannerActionButton';
import { EntitySheet } from '../../kit/entitySheet/EntitySheet';
import type { SheetBadge } from '../../kit/entitySheet/SheetBadge';
import type { DrawerHandleProps } from '../../kit/entitySheet/SheetBottomDrawerConfig';
import type { SheetTabDef } from '../../kit/entitySheet/SheetTabDef';
import { useSheet } from '../../kit/entitySheet/useSheet';
import { Checkbox } from '../../kit/fields/Checkbox';
import { TextArea } from '../../kit/fields/TextArea';
import { TextInput } from '../../kit/fields/TextInput';
import { FormProvider } from '../../kit/form/FormProvider';
import { parameterValue } from '../../kit/form/parameterValue';
import { useFieldLabeler } from '../../kit/form/useFieldLabeler';
import { useFormField } from '../../kit/form/useFormField';
import { AgencyCombobox } from '../../kit/search/AgencyCombobox';
import { SiteClientCombobox } from '../../kit/search/SiteClientCombobox';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { SectionGrid } from '../../kit/sheet/SectionGrid';
import { GenericTable } from '../../modules/tables/components/GenericTable';
import { useServerTableData } from '../../modules/tables/server/useServerTableData';
import { UserStampBadge } from '../../modules/users/components/UserStampBadge';
import { FormSitePicker } from '../agencies/FormSitePicker';
import { DeliveryAddressSelect } from './DeliveryAddressSelect';
import { ORDER_MOVEMENTS, sheetMovementFilters } from './stockTables';
import { formatEuro, idText, loadMissing, store, text } from './stockShared';
import { numberOf } from '../../utils/numberOf';
import { duplicateSupplierOrder, openSupplierOrderDocuments, receiveSupplierOrder } from './supplierOrderActions';
import { SupplierOrderLinesDrawer } from './SupplierOrderLinesDrawer';
import * as coreOps from '../../modules/stock/coreOps';

const NS = 'supplierOrderSheet';

/** The sheet of a supplier order: its header, delivery and introduction, its movements, its lines in the drawer, and its three actions. */
export function SupplierOrderSheet({ entityId }: { entityId: string }) {
  const { t } = useTranslation(NS);
  const labelOf = useFieldLabeler('supplierOrder');
  const sheet = useSheet({ endpoint: 'supplierOrder', id: entityId });
  const order = sheet.item;
  const orders = store('supplierOrder');
  useStoreVersion(orders);
  const hasId = !orders.isItemCreated(entityId) && idText(order.Id) !== null;
  const supplierId = idText(order.ArticleSupplierId);
  const supplier = useStoreItem(store('articleSupplier'), supplierId);
  useEffect(() => loadMissing('articleSupplier', [supplierId]), [supplierId]);
  const supplierName = text(supplier?.Name);
  const number = text(order.SupplierOrderNumber);

  const badges = useMemo<SheetBadge[]>(() => {
    const out: SheetBadge[] = [];
    if (order.Closed === true) out.push({ variant: 'success', text: t('banner.closed') });
    else if (order.Partial === true) out.push({ variant: 'info', text: t('banner.partial') });
    const creator = idText(order.CreatorUserId);
    if (creator)
      out.push({ variant: 'neutral', content: <UserStampBadge label={labelOf('CreatorUserId')} userId={creator} date={text(order.CreationDate).slice(0, 10) || null} /> });
    return out;
  }, [order.Closed, order.Partial, order.CreatorUserId, order.CreationDate, t, labelOf]);

  const current = () => orders.getById(entityId) ?? order;
  const actions = useMemo<BannerActionButton[]>(
    () =>
      hasId
        ? [
            { id: 'openDocuments', icon: FolderOpen, label: t('actions.openDocuments'), title: t('actions.openDocuments'), onClick: () => openSupplierOrderDocuments() },
            { id: 'duplicate', icon: Copy, label: t('actions.duplicate'), title: t('actions.duplicate'), onClick: () => void duplicateSupplierOrder(current()) },
            { id: 'receive', icon: PackageCheck, label: t('actions.receive'), title: t('actions.receive'), onClick: () => void receiveSupplierOrder([current()]) },
          ]
        : [],
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the order is read when clicked
    [hasId, t, entityId],
  );

  const tabs = useMemo<SheetTabDef[]>(() => {
    const list: SheetTabDef[] = [{ id: 'information', label: t('tabs.information'), icon: Info, layout: 'scroll', render: () => <FormProvider storeName="supplierOrder" itemId={entityId}><SupplierOrderInformation orderId={entityId} /></FormProvider> }];
    if (hasId)
      list.push({ id: 'movements', label: t('tabs.movements'), icon: ArrowLeftRight, layout: 'fill', keepMounted: true, render: () => <SupplierOrderMovementsTab orderId={entityId} /> });
    return list;
  }, [t, entityId, hasId]);

  return (
    <EntitySheet
      endpoint="supplierOrder"
      entityId={entityId}
      entityType={t('banner.entityType')}
      title={number || t('banner.new')}
      subtitle={supplierName || undefined}
      badges={badges}
      customActions={actions}
      tabs={tabs}
      defaultTab="information"
      save={sheet.save}
      isSaving={sheet.isSaving}
      isMarkedForDeletion={sheet.isMarkedForDeletion}
      bottomDrawer={{
        closedHeight: 60,
        defaultHeight: 500,
        renderHandle: (handle) => <SupplierOrderDrawerHandle number={number} supplierName={supplierName} total={numberOf(order.TotalPrice)} handle={handle} />,
        children: (
          <FormProvider storeName="supplierOrder" itemId={entityId}>
            <SupplierOrderLinesDrawer orderId={entityId} />
          </FormProvider>
        ),
      }}
    />
  );
}

function SupplierOrderDrawerHandle({ number, supplierName, total, handle }: { number: string; supplierName: string; total: number; handle: DrawerHandleProps }) {
  const { t } = useTranslation(NS);
  return (
    <div className="flex h-full cursor-row-resize items-center gap-4 px-4" onMouseDown={handle.onDragStart} data-order-drawer-handle="">
      <div className="flex min-w-[6rem] flex-col">
        <span className="truncate font-semibold">{number || t('banner.new')}</span>
        <span className="truncate text-xs text-base-content/60">{supplierName || t('drawer.supplierUndefined')}</span>
      </div>
      <div className="flex-1" onMouseDown={(e) => e.stopPropagation()}>
        {handle.bannerActions}
      </div>
      <button type="button" className="btn btn-ghost btn-sm" onMouseDown={(e) => e.stopPropagation()} onClick={handle.toggle} aria-label={t('lines.title')} data-drawer-toggle="">
        {handle.isOpen ? <ChevronDown className="h-4 w-4" /> : <ChevronUp className="h-4 w-4" />}
      </button>
      <div className="flex flex-col items-end" data-handle-total="">
        <span className="text-[0.65rem] text-base-content/60">{t('drawer.total')}</span>
        <span className="font-bold">{formatEuro(total)}</span>
      </div>
    </div>
  );
}

function SupplierOrderMovementsTab({ orderId }: { orderId: string }) {
  const { t } = useTranslation(NS);
  const scope = useMemo(() => [coreOps.rule('SupplierOrderId', orderId)], [orderId]);
  const table = useServerTableData('movement', ORDER_MOVEMENTS, scope, sheetMovementFilters());
  return (
    <div className="h-full min-h-[16rem]" data-order-movements="">
      <GenericTable {...table} sectionTitle={t('tabs.movements')} sectionIcon={<ArrowLeftRight className="size-4" aria-hidden />} compact />
    </div>
  );
}

function SupplierOrderInformation({ orderId }: { orderId: string }) {
  const { t } = useTranslation(NS);
  useStoreVersion(getStoreByName('parameter'));
  const analytic = parameterValue('analyticalEntry') === true;
  const siteClientId = idText(useFormField('SiteClientId').value);
  const clientId = idText(siteClientId ? store('siteClient').getById(siteClientId)?.ClientId : null);
  const quotations = useMemo(() => (clientId ? [{ Rule: { 'siteClient.ClientId': clientId } }, { Rule: { CustomerOrder: 'true' } }] : null), [clientId]);
  const appointments = useMemo(() => (clientId ? [{ Rule: { 'siteClient.ClientId': clientId } }] : null), [clientId]);
  return (
    <div className="mx-auto w-full max-w-6xl">
      <SectionGrid columns={6} spans={[3, 3, 3, 3, 6]} gap={16}>
        <FormSection title={t('sections.order')} icon={<FileText className="size-4" aria-hidden />} variant="primary">
          <AutoFormGrid minItemWidth={140} maxColumns={3} gap={12}>
            <TextInput field="SupplierOrderNumber" />
            <DatePicker field="Date" />
            <AgencyCombobox field="AgencyId" />
            <TextInput field="OrderSender" />
            {analytic && <SmartCombobox field="AnalyticId" storeName="analytic" />}
            <Checkbox field="Finished" />
          </AutoFormGrid>
        </FormSection>
        <FormSection title={t('sections.supplier')} icon={<Truck className="size-4" aria-hidden />} variant="primary">
          <AutoFormGrid minItemWidth={140} maxColumns={2} gap={12}>
            <SmartCombobox field="ArticleSupplierId" storeName="articleSupplier" />
            <TextInput field="OrderReference" />
            <SiteClientCombobox field="SiteClientId" />
            <SmartCombobox field="ConstructionSiteId" storeName="constructionSite" />
            <SmartCombobox field="QuotationId" storeName="quotation" queryConditions={quotations} />
            <SmartCombobox field="AppointmentId" storeName="appointment" queryConditions={appointments} />
          </AutoFormGrid>
        </FormSection>
        <FormSection title={t('sections.delivery')} icon={<Truck className="size-4" aria-hidden />} variant="secondary">
          <AutoFormGrid minItemWidth={140} maxColumns={2} gap={12}>
            <DatePicker field="DeliveryDate" />
            <DeliveryAddressSelect orderId={orderId} />
            <SmartCombobox field="DepotId" storeName="depot" />
          </AutoFormGrid>
        </FormSection>
        <FormSection title={t('sections.introduction')} icon={<FileText className="size-4" aria-hidden />} variant="secondary">
          <TextArea field="Introduction" rows={3} />
        </FormSection>
        <FormSitePicker field="SiteId" newSiteName={null} />
      </SectionGrid>
    </div>
  );
}
