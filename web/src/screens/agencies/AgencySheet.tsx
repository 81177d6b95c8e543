// The sheet of an agency: its identity, numbering and site; its quotation defaults, software
// links and document settings; its header lines and images; the texts printed on its
// documents; its accounting export. "Dupliquer" copies it (with its header lines) into a new
// agency, and "delete" is locked while it is the only agency.
import { BookOpen, Calculator, Copy, FileText, Hash, IdCard, Image, Link2, Receipt, ScrollText, Settings, Truck, Award } from 'lucide-react';
import { type ReactNode, useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { EntitySheet } from '../../kit/entitySheet/EntitySheet';
import type { SheetTabDef } from '../../kit/entitySheet/SheetTabDef';
import { useSheet } from '../../kit/entitySheet/useSheet';
import { DatePicker } from '../../kit/dates/DatePicker';
import { Checkbox } from '../../kit/fields/Checkbox';
import { NumberInput } from '../../kit/fields/NumberInput';
import { TextInput } from '../../kit/fields/TextInput';
import { FormProvider } from '../../kit/form/FormProvider';
import { useFormField } from '../../kit/form/useFormField';
import { useSheetReadOnly } from '../../kit/form/useSheetReadOnly';
import { normalizeRichText } from '../../kit/richText/normalizeRichText';
import { RichTextEditor } from '../../kit/richText/RichTextEditor';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { SectionGrid } from '../../kit/sheet/SectionGrid';
import { sanitizeHtml } from '../../modules/tables/cells/sanitizeHtml';
import { AgencyHeaderLines } from './AgencyHeaderLines';
import { AgencyIdentitySection } from './AgencyIdentitySection';
import { AgencyImageSection } from './AgencyImageSection';
import { FormSitePicker } from './FormSitePicker';
import { duplicateAgency } from './duplicateAgency';
import { ADMINISTRATORS_ONLY } from '../../modules/session/hooks/administratorsOnly';
import { useMayAdminister } from '../../modules/session/hooks/useMayAdminister';
import * as coreOps from '../../modules/agencies/coreOps';

const text = (v: unknown) => (typeof v === 'string' ? v : '');

export function AgencySheet({ entityId }: { entityId: string }) {
  const { t } = useTranslation('agencySheet');
  const sheet = useSheet({ endpoint: 'agency', id: entityId });
  const mayAdminister = useMayAdminister();
  const id = typeof sheet.item.Id === 'string' && sheet.item.Id !== '' ? sheet.item.Id : null;
  // Header lines and images hang on an agency the server knows: one created here is saved first.
  const stored = id !== null && !getStoreByName('agency')!.isItemCreated(id);
  const hasId = id !== null;
  const tabs = useMemo<SheetTabDef[]>(() => {
    const bound = (content: ReactNode) => (
      <FormProvider storeName="agency" itemId={entityId}>
        {content}
      </FormProvider>
    );
    return [
      { id: 'coordinates', label: t('tabs.coordinates'), icon: IdCard, layout: 'scroll', render: () => bound(<CoordinatesTab />) },
      { id: 'parameters', label: t('tabs.parameters'), icon: Settings, layout: 'scroll', render: () => bound(<ParametersTab />) },
      { id: 'header', label: t('tabs.header'), icon: Image, layout: 'scroll', render: () => bound(<HeaderTab agencyId={entityId} saved={stored} />) },
      { id: 'documents', label: t('tabs.documents'), icon: FileText, layout: 'scroll', render: () => bound(<DocumentsTab />) },
      { id: 'accounting', label: t('tabs.accounting'), icon: Calculator, layout: 'scroll', render: () => bound(<AccountingTab />) },
    ];
  }, [entityId, stored, t]);
  const customActions = useMemo(
    () => [
      {
        id: 'duplicate',
        icon: Copy,
        label: t('actions.duplicate'),
        title: t('actions.duplicate'),
        disabled: !hasId || !mayAdminister,
        onClick: () => {
          const agency = sheet.item;
          void duplicateAgency(agency);
        },
      },
    ],
    [hasId, mayAdminister, sheet.item, t],
  );
  return (
    <EntitySheet
      endpoint="agency"
      entityId={entityId}
      readOnlyReasonKey={mayAdminister ? undefined : ADMINISTRATORS_ONLY}
      entityType={t('banner.entityType')}
      title={text(sheet.item.Name) || t('banner.new')}
      subtitle={text(sheet.item.Code) || undefined}
      tabs={tabs}
      defaultTab="coordinates"
      customActions={customActions}
      save={sheet.save}
      isSaving={sheet.isSaving}
      isMarkedForDeletion={sheet.isMarkedForDeletion}
    />
  );
}

function CoordinatesTab() {
  const { t } = useTranslation('agencySheet');
  const name = useFormField('Name').value;
  const upper = (field: string) => <TextInput field={field} uppercase />;
  return (
    <SectionGrid columns={6} spans={[3, 3, 6, 6]} gap={16}>
      <AgencyIdentitySection />
      <FormSection title={t('sections.certificate')} icon={<Award className="size-4" aria-hidden />} variant="secondary">
        <AutoFormGrid minItemWidth={180} maxColumns={2} gap={8}>
          <TextInput field="Certificate" />
          <DatePicker field="CertificateDate" />
          <TextInput field="CertificateOrganization" span={2} />
        </AutoFormGrid>
      </FormSection>
      <FormSection title={t('sections.prefixes')} icon={<Hash className="size-4" aria-hidden />} variant="accent">
        <AutoFormGrid minItemWidth={160} maxColumns={4} gap={8}>
          {upper('AppointmentPrefix')}
          {upper('QuotationPrefix')}
          {upper('DeliveryNotePrefix')}
          {upper('InvoicePrefix')}
        </AutoFormGrid>
      </FormSection>
      <FormSitePicker field="SiteId" newSiteName={name} />
    </SectionGrid>
  );
}

function ParametersTab() {
  const { t } = useTranslation('agencySheet');
  const deliveryLabel = useFormField('AgencyDeliverySiteId').label;
  const deliveryName = useFormField('DeliveryName').value;
  const name = useFormField('Name').value;
  const money = (field: string) => <NumberInput field={field} suffix="€" decimals={2} />;
  const percent = (field: string) => <NumberInput field={field} suffix="%" decimals={2} />;
  return (
    <SectionGrid columns={6} spans={[2, 2, 2, 6]} gap={16}>
      <FormSection title={t('sections.quotation')} icon={<Receipt className="size-4" aria-hidden />} variant="primary">
        <AutoFormGrid minItemWidth={160} maxColumns={1} gap={8}>
          {money('QuotationHourlyCost')}
          {money('PieceOverheadCost')}
          {money('LabourOverheadCost')}
          {percent('PieceMarginRate')}
          {percent('LabourMarginRate')}
        </AutoFormGrid>
      </FormSection>
      <FormSection title={t('sections.batigest')} icon={<Link2 className="size-4" aria-hidden />} variant="secondary">
        <AutoFormGrid minItemWidth={160} maxColumns={2} gap={8}>
          <TextInput field="BatigestServer" />
          <TextInput field="BatigestDatabase" />
          <TextInput field="BatigestUser" />
          <MaskedField field="BatigestPassword" />
          <Checkbox field="BatigestVatAtPaymentReceipt" span={2} />
        </AutoFormGrid>
      </FormSection>
      <FormSection title={t('sections.documents')} icon={<ScrollText className="size-4" aria-hidden />} variant="accent">
        <AutoFormGrid minItemWidth={160} maxColumns={2} gap={8}>
          <SmartCombobox field="WorkOrderTypicalEmailContentId" storeName="typicalEmailContent" labelField="Label" span={2} />
          <SmartCombobox field="DepotId" storeName="depot" />
          <TextInput field="WorkOrderPath" />
          <TextInput field="QuotationPath" />
          <TextInput field="VatCertificatePath" />
        </AutoFormGrid>
      </FormSection>
      <div className="flex flex-col gap-3">
        <FormSection title={t('sections.delivery')} icon={<Truck className="size-4" aria-hidden />} variant="info">
          <TextInput field="DeliveryName" />
        </FormSection>
        <FormSitePicker field="AgencyDeliverySiteId" title={deliveryLabel} newSiteName={text(deliveryName) || text(name)} />
      </div>
    </SectionGrid>
  );
}

/** A secret of the agency, typed masked; written when the field loses the focus. */
function MaskedField({ field }: { field: string }) {
  const state = useFormField(field);
  return (
    <label className="flex flex-col gap-1 text-sm">
      <span className="font-medium">{state.label}</span>
      <input
        type="password"
        autoComplete="new-password"
        className="input input-sm w-full"
        disabled={state.disabled}
        defaultValue={text(state.value)}
        key={text(state.value)}
        onBlur={(e) => {
          if (e.target.value !== text(state.value)) state.onChange(e.target.value === '' ? null : e.target.value);
        }}
      />
    </label>
  );
}

function HeaderTab({ agencyId, saved }: { agencyId: string; saved: boolean }) {
  const { t } = useTranslation('agencySheet');
  const readOnly = useSheetReadOnly();
  return (
    <SectionGrid columns={6} spans={[6, 3, 3]} gap={16}>
      <FormSection title={t('sections.headerLines')} icon={<BookOpen className="size-4" aria-hidden />} variant="primary">
        <AgencyHeaderLines agencyId={agencyId} saved={saved} readOnly={readOnly} />
      </FormSection>
      <AgencyImageSection kind="header" agencyId={saved ? agencyId : null} readOnly={readOnly} />
      <AgencyImageSection kind="footer" agencyId={saved ? agencyId : null} readOnly={readOnly} />
    </SectionGrid>
  );
}

const DOCUMENT_TEXTS: readonly [string, string][] = [
  ['workOrderEnd', 'WorkOrderEndTextRtf'],
  ['workOrderFooter', 'WorkOrderFooterRtf'],
  ['quotationEnd', 'QuotationEndTextRtf'],
  ['quotationFooter', 'QuotationFooterRtf'],
  ['invoiceEnd', 'InvoiceEndTextRtf'],
  ['invoiceFooter', 'InvoiceFooterRtf'],
  ['maintenanceStamp', 'MaintenanceCertificateStampRtf'],
  ['supplierOrderFooter', 'SupplierOrderFooterRtf'],
];

function RichField({ field }: { field: string }) {
  const state = useFormField(field);
  const shown = sanitizeHtml(text(state.value));
  return (
    <RichTextEditor
      value={shown}
      readOnly={state.disabled}
      readOnlyReason={state.readOnlyReason}
      minHeight="200px"
      onChange={(html) => {
        const next = normalizeRichText(html);
        if (next !== normalizeRichText(shown)) state.onChange(next);
      }}
    />
  );
}

function DocumentsTab() {
  const { t } = useTranslation('agencySheet');
  return (
    <div className="flex flex-col gap-4">
      <div className="grid grid-cols-1 gap-4 lg:grid-cols-2">
        {DOCUMENT_TEXTS.map(([key, field]) => (
          <FormSection key={field} title={t(`sections.${key}`)} icon={<FileText className="size-4" aria-hidden />} variant="secondary">
            <RichField field={field} />
          </FormSection>
        ))}
      </div>
      <FormSection title={t('sections.terms')} icon={<ScrollText className="size-4" aria-hidden />} variant="accent">
        <div className="flex flex-col gap-2">
          <Checkbox field="GeneralSaleTermConditionQuotationInvoice" />
          <RichField field="GeneralSaleTermConditionRtf" />
        </div>
      </FormSection>
    </div>
  );
}

const CHECK_FIELDS = new Set(['Ciel2003Version', 'SeparateAccountAuxiliary', 'IsacDeadline']);
const NUMBER_FIELDS = new Set(['AccountLength', 'CollectiveLength']);
const DATE_FIELDS = new Set(['IsacFinancialYearStartDate', 'IsacFinancialYearEndDate']);

function AccountingTab() {
  const { t } = useTranslation('agencySheet');
  const software = useFormField('AccountingName');
  const tag = text(software.value);
  const options = useMemo(() => coreOps.getAccountingSoftwareOptions(), []);
  const visibility = coreOps.resolveAccountingVisibility(tag);
  const entryLabel = useFormField('AccountingEntryFile').label;
  return (
    <SectionGrid columns={6} spans={[6, 3, 3]} gap={16}>
      <FormSection title={t('sections.software')} icon={<Calculator className="size-4" aria-hidden />} variant="primary">
        <AutoFormGrid minItemWidth={200} maxColumns={3} gap={8}>
          <SmartCombobox field="AccountingName" options={options} />
          {visibility.visibleFields.map((field) =>
            field === 'AccountingEntryFile' ? (
              <TextInput key={field} field={field} label={visibility.entryFileKind === 'folder' ? t('accounting.entryFolder') : entryLabel} />
            ) : CHECK_FIELDS.has(field) ? (
              <Checkbox key={field} field={field} span={field === 'SeparateAccountAuxiliary' ? 2 : undefined} />
            ) : NUMBER_FIELDS.has(field) ? (
              <NumberInput key={field} field={field} decimals={0} />
            ) : DATE_FIELDS.has(field) ? (
              <DatePicker key={field} field={field} />
            ) : (
              <TextInput key={field} field={field} />
            ),
          )}
        </AutoFormGrid>
      </FormSection>
      <FormSection title={t('sections.vat')} icon={<Receipt className="size-4" aria-hidden />} variant="secondary">
        <AutoFormGrid minItemWidth={180} maxColumns={1} gap={8}>
          <SmartCombobox field="VatType" options={[{ value: 'E', label: t('vatType.E') }, { value: 'D', label: t('vatType.D') }]} />
          <Checkbox field="ClientAccountByVat" />
          <Checkbox field="SaleAnalytic" />
          <Checkbox field="ExpenseProductAnalytic" />
        </AutoFormGrid>
      </FormSection>
      <FormSection title={t('sections.journals')} icon={<BookOpen className="size-4" aria-hidden />} variant="accent">
        <AutoFormGrid minItemWidth={160} maxColumns={2} gap={8}>
          <TextInput field="SalesJournal" />
          <TextInput field="CashJournal" />
          <TextInput field="PurchaseJournal" />
          <TextInput field="CashAccount" />
          <TextInput field="ExpenseAccount" />
          <TextInput field="ProductAccount" />
        </AutoFormGrid>
      </FormSection>
    </SectionGrid>
  );
}
