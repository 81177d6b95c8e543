import { Calculator, FileInput, Link2, Receipt, Wallet } from 'lucide-react';
import { useEffect, useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { useStoreVersion } from '../../data/hooks/useStoreVersion';
import { DatePicker } from '../../kit/dates/DatePicker';
import { EntitySheet } from '../../kit/entitySheet/EntitySheet';
import type { SheetBadge } from '../../kit/entitySheet/SheetBadge';
import type { SheetTabDef } from '../../kit/entitySheet/SheetTabDef';
import { useSheet } from '../../kit/entitySheet/useSheet';
import { NumberInput } from '../../kit/fields/NumberInput';
import { TextInput } from '../../kit/fields/TextInput';
import { FormProvider } from '../../kit/form/FormProvider';
import { useFormField } from '../../kit/form/useFormField';
import { AgencyCombobox } from '../../kit/search/AgencyCombobox';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { SectionGrid } from '../../kit/sheet/SectionGrid';
import { ReconciliationTab } from './ReconciliationTab';
import { formatEuro, idText, loadMissing, store, text } from './stockShared';
import { numberOf } from '../../utils/numberOf';
import * as coreOps from '../../modules/stock/coreOps';

const NS = 'supplierInvoiceSheet';

/** The sheet of a supplier invoice: its identity, amounts, allocation and costs, and its reconciliation with the delivery-note movements. */
export function SupplierInvoiceSheet({ entityId }: { entityId: string }) {
  const { t } = useTranslation(NS);
  const sheet = useSheet({ endpoint: 'supplierInvoice', id: entityId });
  const invoice = sheet.item;
  const invoices = store('supplierInvoice');
  useStoreVersion(invoices);
  const hasId = !invoices.isItemCreated(entityId) && idText(invoice.Id) !== null;
  const supplierId = idText(invoice.ArticleSupplierId);
  const supplier = useStoreItem(store('articleSupplier'), supplierId);
  useEffect(() => loadMissing('articleSupplier', [supplierId]), [supplierId]);
  const badges = useMemo<SheetBadge[]>(() => {
    const out: SheetBadge[] = [
      { variant: 'warning', text: t('banner.wip') },
      { variant: 'info', text: `${t('banner.amountWithoutTax')} ${formatEuro(numberOf(invoice.AmountWithoutTax))}` },
      { variant: 'success', text: `${t('banner.amountIncludingTax')} ${formatEuro(numberOf(invoice.AmountIncludingTax))}` },
    ];
    if (invoice.TransferredToAccounting === true) out.push({ variant: 'warning', text: t('banner.inAccounting') });
    return out;
  }, [t, invoice.AmountWithoutTax, invoice.AmountIncludingTax, invoice.TransferredToAccounting]);
  const tabs = useMemo<SheetTabDef[]>(() => {
    const list: SheetTabDef[] = [{ id: 'invoice', label: t('tabs.invoice'), icon: Receipt, layout: 'scroll', render: () => <FormProvider storeName="supplierInvoice" itemId={entityId}><SupplierInvoiceFields /></FormProvider> }];
    if (hasId) list.push({ id: 'reconciliation', label: t('tabs.reconciliation'), icon: Link2, layout: 'fill', keepMounted: true, render: () => <FormProvider storeName="supplierInvoice" itemId={entityId}><ReconciliationTab invoiceId={entityId} /></FormProvider> });
    return list;
  }, [t, hasId, entityId]);
  return (
    <EntitySheet
      endpoint="supplierInvoice"
      entityId={entityId}
      entityType={t('banner.entityType')}
      title={text(invoice.InvoiceNumber) || t('banner.new')}
      subtitle={text(supplier?.Name) || undefined}
      badges={badges}
      tabs={tabs}
      defaultTab="invoice"
      save={sheet.save}
      isSaving={sheet.isSaving}
      isMarkedForDeletion={sheet.isMarkedForDeletion}
    />
  );
}

function VatAmount() {
  const { t } = useTranslation(NS);
  const withoutTax = useFormField('AmountWithoutTax').value;
  const includingTax = useFormField('AmountIncludingTax').value;
  const amount = coreOps.supplierInvoiceVatAmount({ AmountWithoutTax: withoutTax ?? null, AmountIncludingTax: includingTax ?? null });
  return (
    <div data-vat-amount={amount}>
      <NumberInput label={t('fields.vatAmount')} value={amount} suffix="€" decimals={2} readOnly />
    </div>
  );
}

function SupplierInvoiceFields() {
  const { t } = useTranslation(NS);
  const select = t('placeholders.select');
  return (
    <div className="mx-auto w-full max-w-6xl">
      <SectionGrid columns={6} spans={[3, 3, 3, 3]} gap={16}>
        <FormSection title={t('sections.invoice')} icon={<FileInput className="size-4" aria-hidden />} variant="primary">
          <AutoFormGrid minItemWidth={220} maxColumns={2} gap={12}>
            <SmartCombobox field="ArticleSupplierId" storeName="articleSupplier" placeholder={select} />
            <TextInput field="InvoiceNumber" />
            <DatePicker field="Date" />
            <DatePicker field="Deadline" />
          </AutoFormGrid>
        </FormSection>
        <FormSection title={t('sections.amounts')} icon={<Calculator className="size-4" aria-hidden />} variant="primary">
          <AutoFormGrid minItemWidth={220} maxColumns={2} gap={12}>
            <NumberInput field="AmountWithoutTax" suffix="€" decimals={2} />
            <NumberInput field="Vat" suffix="%" min={0} max={100} />
            <VatAmount />
            <NumberInput field="AmountIncludingTax" suffix="€" decimals={2} />
          </AutoFormGrid>
        </FormSection>
        <FormSection title={t('sections.allocation')} icon={<Wallet className="size-4" aria-hidden />} variant="secondary">
          <AutoFormGrid minItemWidth={220} maxColumns={2} gap={12}>
            <AgencyCombobox field="AgencyId" placeholder={select} />
            <SmartCombobox field="AnalyticId" storeName="analytic" placeholder={select} />
            <SmartCombobox field="ConstructionSiteId" storeName="constructionSite" span={2} placeholder={select} />
          </AutoFormGrid>
        </FormSection>
        <FormSection title={t('sections.costs')} icon={<Wallet className="size-4" aria-hidden />} variant="secondary">
          <AutoFormGrid minItemWidth={220} maxColumns={2} gap={12}>
            <NumberInput field="CostPercentage" suffix="%" />
            <NumberInput field="CostAmount" suffix="€" decimals={2} />
            <TextInput field="CostReference" span={2} />
          </AutoFormGrid>
        </FormSection>
      </SectionGrid>
    </div>
  );
}
