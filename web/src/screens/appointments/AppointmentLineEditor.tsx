import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { useStoreVersion } from '../../data/hooks/useStoreVersion';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { LINE_TYPE_STYLES } from '../../kit/cards/LINE_TYPE_STYLES';
import { Checkbox } from '../../kit/fields/Checkbox';
import { NumberInput } from '../../kit/fields/NumberInput';
import { TextInput } from '../../kit/fields/TextInput';
import { AccessLevel } from '../../kit/form/AccessLevel';
import { FormProvider } from '../../kit/form/FormProvider';
import { translateAccessReason } from '../../kit/form/translateAccessReason';
import { useFieldAccess } from '../../kit/form/useFieldAccess';
import { useFormField } from '../../kit/form/useFormField';
import { useSheetReadOnly } from '../../kit/form/useSheetReadOnly';
import { RichTextEditor } from '../../kit/richText/RichTextEditor';
import { ArticleCombobox } from '../../kit/search/ArticleCombobox';
import { DeviceCombobox } from '../../kit/search/DeviceCombobox';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { ArticlePriceDateInfo } from '../../modules/quotations/components/ArticlePriceDateInfo';
import { LineCommentTemplateSelect } from '../../modules/quotations/components/LineCommentTemplateSelect';
import { useCommentTemplateConditions } from '../../modules/quotations/hooks/useCommentTemplateConditions';
import { useObsoleteArticleWarning } from '../../modules/quotations/hooks/useObsoleteArticleWarning';
import { useAppointmentLinePayers } from '../../modules/tables/cells/useAppointmentLinePayers';
import * as coreOps from '../../modules/appointments/coreOps';

const LINE_TYPES = ['P', 'M', 'O', 'D', 'E', 'C'] as const;
const PRICED = new Set(['P', 'M', 'E', 'D', 'O', '']);
const textOf = (v: unknown): string | null => (typeof v === 'string' && v.trim() !== '' ? v : null);
const AMOUNT = { decimals: 2, step: 0.01, placeholder: '0.00' } as const;
const round2 = (n: number) => Math.round(n * 100) / 100;

/** Makes the line's payers those ids, as the core's rule for payer links does. */
export function setLinePayers(lineId: string, payerIds: readonly string[]): void {
  getStoreByName('invoicePayingClient')!.run((endpoint) => coreOps.setLinePayers(endpoint, lineId, [...payerIds]));
}

/** The payer options of a line: the site's payers, then its own payers not among them. */
function usePayerOptions(siteId: string | null, extraClientIds: readonly string[]) {
  const clients = useStoreVersion(getStoreByName('client'));
  const links = useStoreVersion(getStoreByName('siteClient'));
  const key = extraClientIds.join(',');
  return useMemo(
    () => coreOps.payerOptions(siteId ?? '', key === '' ? [] : key.split(',')),
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [siteId, key, clients, links],
  );
}

/** "Payeur" or "Payeurs": the line's paying clients, written through the payer links. */
function LinePayersField({ lineId, comment, siteId }: { lineId: string; comment: boolean; siteId: string | null }) {
  const { t } = useTranslation('appointmentSheet');
  const { payerIds, isModified } = useAppointmentLinePayers(lineId);
  const options = usePayerOptions(siteId, payerIds);
  const sheetReadOnly = useSheetReadOnly();
  const access = useFieldAccess('appointmentLine', 'Payers', lineId, sheetReadOnly);
  const readOnly = access.level !== AccessLevel.Modify;
  const reason = readOnly ? translateAccessReason(access.reasonKey) : undefined;
  if (options.length === 0) return null;
  return comment ? (
    <SmartCombobox
      label={t('lines.payers')}
      options={options}
      multiSelect
      values={payerIds}
      onValuesChange={(values) => setLinePayers(lineId, values.map(String))}
      readOnly={readOnly}
      readOnlyReason={reason}
      isModified={isModified}
    />
  ) : (
    <SmartCombobox
      label={t('lines.payer')}
      options={options}
      value={payerIds[0] ?? null}
      onChange={(value) => setLinePayers(lineId, textOf(value) ? [String(value)] : [])}
      readOnly={readOnly}
      readOnlyReason={reason}
      isModified={isModified}
    />
  );
}

/** "Marge %": the margin over the cost price; typing a rate sets the sale price from the cost. */
function MarginRateField({ readOnly }: { readOnly: boolean }) {
  const { t } = useTranslation('appointmentSheet');
  const cost = useFormField('CostPrice');
  const sale = useFormField('UnitSalePrice');
  const costPrice = typeof cost.value === 'number' ? cost.value : 0;
  const salePrice = typeof sale.value === 'number' ? sale.value : 0;
  const rate = costPrice === 0 ? 0 : round2(((salePrice - costPrice) / costPrice) * 100);
  return (
    <NumberInput
      label={t('lineEditor.marginRate')}
      value={rate}
      decimals={2}
      suffix="%"
      readOnly={readOnly || sale.disabled}
      onChange={(r) => sale.onChange(round2(costPrice * (1 + (r ?? 0) / 100)))}
    />
  );
}

/** The editor of one appointment line, in the sidebar: its sections follow the line's type. */
export function AppointmentLineEditor({ lineId }: { lineId: string }) {
  const { t } = useTranslation('quotationSheet');
  const { t: ta } = useTranslation('appointmentSheet');
  const { t: tEnums } = useTranslation('enums');
  const lines = getStoreByName('appointmentLine');
  const line = useStoreItem(lines, lineId);
  const article = useStoreItem(getStoreByName('article'), textOf(line?.ArticleId));
  const appointment = useStoreItem(getStoreByName('appointment'), textOf(line?.AppointmentId));
  const link = useStoreItem(getStoreByName('siteClient'), textOf(appointment?.SiteClientId));
  const siteId = textOf(link?.SiteId);
  const sheetReadOnly = useSheetReadOnly();
  useObsoleteArticleWarning(line ? lineId : null, article, t('lineEditor.obsoleteArticleWarning'), line ? textOf(line.ArticleId) : undefined);
  const commentConditions = useCommentTemplateConditions('ForIntervention', textOf(appointment?.AgencyId));
  const typeOptions = useMemo(() => LINE_TYPES.map((code) => ({ value: code, label: tEnums(`lineType.${code}`), icon: LINE_TYPE_STYLES[code]?.icon })), [tEnums]);
  const deviceConditions = useMemo(() => (siteId ? [{ Rule: { SiteId: siteId } }, { Rule: { Obsolete: 'false' } }] : null), [siteId]);
  if (!line) return <div className="flex h-full items-center justify-center p-4 text-sm text-base-content/60">{t('lineEditor.loading')}</div>;
  const type = String(line.Type ?? '');
  const comment = type === 'C';
  const priced = PRICED.has(type);
  const stale = article ? coreOps.getArticleStalePriceInfo(line, [article]) : { purchasePriceDate: null, isStale: false };
  const unit = typeof line.UnitSalePrice === 'number' ? line.UnitSalePrice : 0;
  const costPrice = typeof line.CostPrice === 'number' ? line.CostPrice : 0;
  return (
    <FormProvider storeName="appointmentLine" itemId={lineId}>
      <div className="flex flex-col gap-3" data-line-editor={lineId} data-line-type={type}>
        <FormSection title={t('lineEditor.sections.reference')} variant="primary">
          <AutoFormGrid minItemWidth={170} maxColumns={2} gap={12}>
            <SmartCombobox field="Type" options={typeOptions} allowClear={false} />
            {comment ? (
              <LineCommentTemplateSelect
                lineEndpoint="appointmentLine"
                lineStore={lines}
                lineId={lineId}
                queryConditions={commentConditions}
                label={t('lineEditor.commentTemplate')}
                placeholder={t('lineEditor.commentTemplatePlaceholder')}
              />
            ) : (
              <ArticleCombobox field="ArticleId" />
            )}
          </AutoFormGrid>
          <RichTextEditor field="RtfLabel" minHeight="240px" />
        </FormSection>
        {priced && (
          <FormSection
            title={t('lineEditor.sections.pricing')}
            variant="success"
            headerContent={<ArticlePriceDateInfo article={article} purchasePriceDate={stale.purchasePriceDate} isStale={stale.isStale} />}
            headerContentAlign="end"
          >
            <div className="grid grid-cols-4 gap-3" data-pricing-grid>
              <NumberInput label={ta('lineEditor.purchaseUnitPrice')} value={typeof article?.PurchaseUnitPrice === 'number' ? article.PurchaseUnitPrice : undefined} decimals={2} readOnly />
              <NumberInput field="CostPrice" {...AMOUNT} />
              <MarginRateField readOnly={sheetReadOnly} />
              <TextInput label={ta('lineEditor.labourTime')} value={textOf(article?.LabourTime) ?? ''} type="time" readOnly />
              <NumberInput field="UnitSalePrice" {...AMOUNT} />
              <NumberInput field="Discount" decimals={3} step={0.001} suffix="%" />
              <NumberInput field="UnitNetPrice" {...AMOUNT} />
              <NumberInput field="Quantity" step={1} />
              <NumberInput field="TotalAmount" {...AMOUNT} />
              <SmartCombobox field="VatId" storeName="vat" />
              <NumberInput field="EcoParticipationAmount" {...AMOUNT} />
              <NumberInput label={ta('lineEditor.marginAmount')} value={round2(unit - costPrice)} decimals={2} suffix="€" readOnly />
            </div>
          </FormSection>
        )}
        {comment && (
          <FormSection title={t('lineEditor.sections.subTotal')} variant="accent">
            <NumberInput field="TotalAmount" label={t('lineEditor.indicativeAmount')} decimals={2} suffix="€" />
          </FormSection>
        )}
        {!comment && (
          <FormSection title={ta('lineEditor.salesperson')} variant="primary">
            <AutoFormGrid minItemWidth={170} gap={12}>
              <SmartCombobox field="SalespersonId" storeName="salesperson" />
              <NumberInput field="Commission" decimals={2} suffix="%" />
              <SmartCombobox field="AnalyticId" storeName="analytic" />
            </AutoFormGrid>
          </FormSection>
        )}
        <FormSection title={ta('lineEditor.device')} variant="info">
          <DeviceCombobox field="DeviceId" queryConditions={deviceConditions} />
        </FormSection>
        <FormSection title={ta('lineEditor.invoicing')} variant="secondary">
          <div className="flex flex-col gap-2" data-line-invoicing>
            <div className="grid grid-cols-3 gap-2">
              <Checkbox field="Invoice" />
              {type === 'P' && <GuaranteeCheckbox />}
              {type === 'P' && <Checkbox field="IgnoreForAnalysis" />}
            </div>
            <LinePayersField lineId={lineId} comment={comment} siteId={siteId} />
          </div>
        </FormSection>
      </div>
    </FormProvider>
  );
}

/** "Remplacée sous garantie": the line's UnderGuarantee as 1 or 0. */
function GuaranteeCheckbox() {
  const { t } = useTranslation('appointmentSheet');
  const field = useFormField('UnderGuarantee');
  return (
    <Checkbox
      label={t('lineEditor.underGuarantee')}
      checked={field.value === 1 || field.value === true}
      onChange={(checked) => field.onChange(checked ? 1 : 0)}
      readOnly={field.disabled}
      readOnlyReason={field.readOnlyReason}
      isModified={field.isModified}
    />
  );
}
