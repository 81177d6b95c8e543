import { ClipboardList, Link2, MapPin, Package } from 'lucide-react';
import { useEffect, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useStoreVersion } from '../../data/hooks/useStoreVersion';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { DatePicker } from '../../kit/dates/DatePicker';
import { EntitySheet } from '../../kit/entitySheet/EntitySheet';
import { useEventCallback } from '../../kit/entitySheet/useEventCallback';
import { useSheet } from '../../kit/entitySheet/useSheet';
import { Checkbox } from '../../kit/fields/Checkbox';
import { NumberInput } from '../../kit/fields/NumberInput';
import { TextInput } from '../../kit/fields/TextInput';
import { parameterValue } from '../../kit/form/parameterValue';
import { useFormField } from '../../kit/form/useFormField';
import { AgencyCombobox } from '../../kit/search/AgencyCombobox';
import { ArticleCombobox } from '../../kit/search/ArticleCombobox';
import { SiteClientCombobox } from '../../kit/search/SiteClientCombobox';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { TechnicianCombobox } from '../../kit/search/TechnicianCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { SectionGrid } from '../../kit/sheet/SectionGrid';
import { applyPurchasePriceToArticle } from './applyPurchasePriceToArticle';
import { MovementStockPreview } from './MovementStockPreview';
import { idText, saveRecord, store, text } from './stockShared';
import { formatInterfaceDate } from '../../kit/dates/formatInterfaceDate';
import * as coreOps from '../../modules/stock/coreOps';

const NS = 'movementSheet';
const NOT_RESERVED = [{ Rule: { Reserved: 'false' } }];

const isNewMovement = (id: string) => store('movement').isItemCreated(id);

/** The movement types are few: the sheet reads their directions from the store. */
function useMovementTypes(): void {
  useEffect(() => {
    const types = store('movementType');
    if (types.getItems().length === 0) void types.getAll(500);
  }, []);
}

/**
 * The sheet of one stock movement: what moves and where, what it is linked to and its
 * references. A new movement previews the stock it starts from and ends at, and a new
 * purchase can pass its price on to its article once it is saved.
 */
export function MovementSheet({ entityId }: { entityId: string }) {
  const { t, i18n } = useTranslation(NS);
  useMovementTypes();
  const movements = store('movement');
  useStoreVersion(movements);
  const sheet = useSheet({ endpoint: 'movement', id: entityId });
  const [updatePrice, setUpdatePrice] = useState(false);
  const date = text(sheet.item.Date).slice(0, 10);
  const title = date && !isNewMovement(entityId) ? t('banner.title', { date: formatInterfaceDate(date, i18n.language) }) : t('banner.new');

  // The price goes to the article only once the movement is saved: a save refused by
  // validation, or a failed one, leaves the article as it was.
  const save = useEventCallback(async () => {
    const saved = await saveRecord('movement', entityId);
    if (saved && updatePrice) {
      const movement = movements.getById(entityId);
      if (movement) await applyPurchasePriceToArticle(movement);
    }
    if (saved) setUpdatePrice(false);
  });

  return (
    <EntitySheet
      endpoint="movement"
      entityId={entityId}
      entityType={t('banner.entityType')}
      title={title}
      save={save}
      isSaving={sheet.isSaving}
      isMarkedForDeletion={sheet.isMarkedForDeletion}
    >
      <div className="mx-auto w-full max-w-6xl">
        <MovementSections entityId={entityId} updatePrice={updatePrice} onUpdatePriceChange={setUpdatePrice} />
      </div>
    </EntitySheet>
  );
}

function MovementSections({ entityId, updatePrice, onUpdatePriceChange }: { entityId: string; updatePrice: boolean; onUpdatePriceChange: (v: boolean) => void }) {
  const { t } = useTranslation(NS);
  useStoreVersion(getStoreByName('parameter'));
  useStoreVersion(getStoreByName('movementType'));
  const articleId = idText(useFormField('ArticleId').value);
  const typeId = idText(useFormField('MovementTypeId').value);
  const depotId = idText(useFormField('DepotId').value);
  const vehicleId = idText(useFormField('VehicleId').value);
  const quantityValue = useFormField('Quantity').value;
  const reserved = useFormField('Reserved').value === true;
  const siteClientId = idText(useFormField('SiteClientId').value);
  const invoiceId = idText(useFormField('InvoiceId').value);
  const isNew = isNewMovement(entityId);
  const direction = text(typeId ? store('movementType').getById(typeId)?.Direction : '');
  const withReservations = parameterValue('withReservations') === true;
  const analytic = parameterValue('analyticalEntry') === true;
  const movement = store('movement').getById(entityId) ?? {};
  const priceOffered = coreOps.canApplyPurchasePriceToArticle(movement, isNew, direction);
  const quantity = typeof quantityValue === 'number' ? quantityValue : null;
  // The quotations and appointments of the movement's client at site only.
  const clientId = idText(siteClientId ? store('siteClient').getById(siteClientId)?.ClientId : null);
  const byClient = useMemo(() => (clientId ? [{ Rule: { 'siteClient.ClientId': clientId } }] : [{ Rule: { Id: 'null' } }]), [clientId]);
  const invoiceDate = text(invoiceId ? getStoreByName('invoice')?.getById(invoiceId)?.Date : '').slice(0, 10);

  return (
    <SectionGrid columns={6} spans={[3, 3, 3, 3]} gap={16}>
      <FormSection title={t('sections.movement')} icon={<Package className="size-4" aria-hidden />} variant="primary">
        <AutoFormGrid minItemWidth={150} maxColumns={2} gap={12}>
          <ArticleCombobox field="ArticleId" span={2} />
          <SmartCombobox field="MovementTypeId" storeName="movementType" queryConditions={withReservations ? undefined : NOT_RESERVED} />
          <DatePicker field="Date" />
          <NumberInput field="Quantity" />
          <div className="flex flex-col gap-1">
            <NumberInput field="Price" suffix="€" decimals={2} />
            {priceOffered && (
              <Checkbox label={t('actions.updatePurchasePrice')} checked={updatePrice} onChange={onUpdatePriceChange} className="text-xs" />
            )}
          </div>
          <NumberInput field="Amount" suffix="€" decimals={2} />
          <Checkbox field="Reserved" />
        </AutoFormGrid>
      </FormSection>
      <FormSection title={t('sections.location')} icon={<MapPin className="size-4" aria-hidden />} variant="primary">
        <AutoFormGrid minItemWidth={150} maxColumns={2} gap={12}>
          <AgencyCombobox field="AgencyId" />
          <SmartCombobox field="DepotId" storeName="depot" />
          <TechnicianCombobox field="TechnicianId" />
          <SmartCombobox field="VehicleId" storeName="vehicle" />
          <MovementStockPreview
            articleId={articleId}
            movementTypeId={typeId}
            depotId={depotId}
            vehicleId={vehicleId}
            quantity={quantity}
            reserved={reserved}
            isNew={isNew}
            span={2}
          />
        </AutoFormGrid>
      </FormSection>
      <FormSection title={t('sections.links')} icon={<Link2 className="size-4" aria-hidden />} variant="secondary">
        <AutoFormGrid minItemWidth={150} maxColumns={2} gap={12}>
          <TextInput field="Label" span={2} maxLength={30} />
          <SiteClientCombobox field="SiteClientId" span={2} />
          <SmartCombobox field="ConstructionSiteId" storeName="constructionSite" />
          <SmartCombobox field="QuotationId" storeName="quotation" queryConditions={byClient} />
          <SmartCombobox field="AppointmentId" storeName="appointment" queryConditions={byClient} />
          <SmartCombobox field="DeliveryNoteId" storeName="deliveryNote" />
        </AutoFormGrid>
      </FormSection>
      <FormSection title={t('sections.references')} icon={<ClipboardList className="size-4" aria-hidden />} variant="secondary">
        <AutoFormGrid minItemWidth={150} maxColumns={2} gap={12}>
          <SmartCombobox field="ArticleSupplierId" storeName="articleSupplier" />
          {analytic && <SmartCombobox field="AnalyticId" storeName="analytic" />}
          {direction === 'A' && <SmartCombobox field="InvoiceId" storeName="invoice" />}
          {direction === 'A' && <DatePicker label={t('fields.invoiceDate')} value={invoiceDate} readOnly />}
          {reserved && <Checkbox field="PreparedReservation" />}
          {reserved && <NumberInput field="QuantityConsumed" />}
        </AutoFormGrid>
      </FormSection>
    </SectionGrid>
  );
}
