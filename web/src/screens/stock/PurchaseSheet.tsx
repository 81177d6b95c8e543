import { ArrowLeftRight, Info, Link2, Package, Truck } from 'lucide-react';
import { useEffect, useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { DatePicker } from '../../kit/dates/DatePicker';
import { EntitySheet } from '../../kit/entitySheet/EntitySheet';
import type { SheetTabDef } from '../../kit/entitySheet/SheetTabDef';
import { useSheet } from '../../kit/entitySheet/useSheet';
import { Checkbox } from '../../kit/fields/Checkbox';
import { NumberInput } from '../../kit/fields/NumberInput';
import { TextArea } from '../../kit/fields/TextArea';
import { TextInput } from '../../kit/fields/TextInput';
import { FormProvider } from '../../kit/form/FormProvider';
import { useFieldLabeler } from '../../kit/form/useFieldLabeler';
import { useFormField } from '../../kit/form/useFormField';
import { AgencyCombobox } from '../../kit/search/AgencyCombobox';
import { ArticleCombobox } from '../../kit/search/ArticleCombobox';
import { SiteClientCombobox } from '../../kit/search/SiteClientCombobox';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { TechnicianCombobox } from '../../kit/search/TechnicianCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { GenericTable } from '../../modules/tables/components/GenericTable';
import { useServerTableData } from '../../modules/tables/server/useServerTableData';
import { ARTICLE_MOVEMENTS, sheetMovementFilters } from './stockTables';
import { idText, loadMissing, store, text } from './stockShared';
import * as coreOps from '../../modules/stock/coreOps';

const NS = 'purchaseSheet';

/** The sheet of one purchase need: the order it belongs to, its supplier and links, its article, quantities and prices. */
export function PurchaseSheet({ entityId }: { entityId: string }) {
  const { t } = useTranslation(NS);
  const sheet = useSheet({ endpoint: 'purchase', id: entityId });
  const articleId = idText(sheet.item.ArticleId);
  const article = useStoreItem(store('article'), articleId);
  const orderId = idText(sheet.item.SupplierOrderId);
  // The article names the sheet; the order's Finished mark locks the purchase.
  useEffect(() => loadMissing('article', [articleId]), [articleId]);
  useEffect(() => loadMissing('supplierOrder', [orderId]), [orderId]);
  const tabs = useMemo<SheetTabDef[]>(() => {
    const list: SheetTabDef[] = [{ id: 'informations', label: t('tabs.informations'), icon: Info, layout: 'scroll', render: () => <FormProvider storeName="purchase" itemId={entityId}><PurchaseInformation /></FormProvider> }];
    if (articleId)
      list.push({ id: 'mouvements', label: t('tabs.mouvements'), icon: ArrowLeftRight, layout: 'fill', keepMounted: true, render: () => <ArticleMovements articleId={articleId} /> });
    return list;
  }, [t, articleId, entityId]);
  return (
    <EntitySheet
      endpoint="purchase"
      entityId={entityId}
      entityType={t('banner.entityType')}
      title={text(article?.Reference) || t('banner.new')}
      tabs={tabs}
      defaultTab="informations"
      save={sheet.save}
      isSaving={sheet.isSaving}
      isMarkedForDeletion={sheet.isMarkedForDeletion}
    />
  );
}

function ArticleMovements({ articleId }: { articleId: string }) {
  const { t } = useTranslation(NS);
  const scope = useMemo(() => [coreOps.rule('ArticleId', articleId)], [articleId]);
  const table = useServerTableData('movement', ARTICLE_MOVEMENTS, scope, sheetMovementFilters());
  return (
    <div className="h-full min-h-[16rem]" data-article-movements="">
      <GenericTable {...table} sectionTitle={t('tabs.mouvements')} sectionIcon={<ArrowLeftRight className="size-4" aria-hidden />} compact />
    </div>
  );
}

function PurchaseInformation() {
  const { t } = useTranslation(NS);
  const articleLabel = useFieldLabeler('article');
  const articleId = idText(useFormField('ArticleId').value);
  const siteClientId = idText(useFormField('SiteClientId').value);
  const article = useStoreItem(store('article'), articleId);
  const clientId = idText(siteClientId ? store('siteClient').getById(siteClientId)?.ClientId : null);
  const byClient = useMemo(() => (clientId ? [{ Rule: { 'siteClient.ClientId': clientId } }] : null), [clientId]);
  const stock = (field: string) => <NumberInput key={field} label={articleLabel(field)} value={typeof article?.[field] === 'number' ? (article[field] as number) : 0} readOnly />;
  return (
    <div className="mx-auto grid w-full max-w-6xl gap-4 xl:grid-cols-2">
      <div className="flex flex-col gap-4">
        <FormSection title={t('sections.order')} icon={<Package className="size-4" aria-hidden />} variant="primary">
          <AutoFormGrid minItemWidth={140} maxColumns={2} gap={12}>
            <DatePicker field="Date" />
            <AgencyCombobox field="AgencyId" />
            <SmartCombobox field="DepotId" storeName="depot" />
            <SmartCombobox field="AnalyticId" storeName="analytic" />
            <TextInput field="Label" span={2} />
          </AutoFormGrid>
        </FormSection>
        <FormSection title={t('sections.supplier')} icon={<Truck className="size-4" aria-hidden />} variant="secondary">
          <AutoFormGrid minItemWidth={140} maxColumns={2} gap={12}>
            <SmartCombobox field="ArticleSupplierId" storeName="articleSupplier" />
            <TextInput field="ArticleReferenceFromSupplier" />
            <TechnicianCombobox field="SenderTechnicianId" />
            <TechnicianCombobox field="TechnicianId" />
          </AutoFormGrid>
        </FormSection>
        <FormSection title={t('sections.links')} icon={<Link2 className="size-4" aria-hidden />} variant="secondary">
          <AutoFormGrid minItemWidth={140} maxColumns={2} gap={12}>
            <SiteClientCombobox field="SiteClientId" span={2} />
            <SmartCombobox field="ConstructionSiteId" storeName="constructionSite" />
            <SmartCombobox field="AppointmentId" storeName="appointment" queryConditions={byClient} />
            <SmartCombobox field="QuotationId" storeName="quotation" queryConditions={byClient} />
          </AutoFormGrid>
        </FormSection>
      </div>
      <FormSection title={t('sections.article')} icon={<Package className="size-4" aria-hidden />} variant="primary">
        <AutoFormGrid minItemWidth={140} maxColumns={2} gap={12}>
          <ArticleCombobox field="ArticleId" span={2} autoFocus={!articleId} />
          <TextArea field="Designation" rows={3} span={2} />
        </AutoFormGrid>
        <h4 className="mt-4 mb-2 text-sm font-semibold">{t('sections.quantities')}</h4>
        <AutoFormGrid minItemWidth={110} maxColumns={4} gap={12}>
          <NumberInput field="Amount" />
          {['Available', 'InOrder', 'Packaging', 'MaximumStock'].map(stock)}
          <NumberInput field="Delivered" />
          <NumberInput field="RemainingArticles" />
        </AutoFormGrid>
        <h4 className="mt-4 mb-2 text-sm font-semibold">{t('sections.prices')}</h4>
        <AutoFormGrid minItemWidth={130} maxColumns={3} gap={12}>
          <NumberInput field="PublicPrice" suffix="€" decimals={2} />
          <NumberInput field="Price" suffix="€" decimals={2} />
          <NumberInput field="TotalPrice" suffix="€" decimals={2} />
          <Checkbox field="GoesInTechnicianVehicle" />
          <Checkbox field="IsReplacementFromUnderGuaranteeIntervention" />
          <Checkbox field="Cleared" />
        </AutoFormGrid>
      </FormSection>
    </div>
  );
}
