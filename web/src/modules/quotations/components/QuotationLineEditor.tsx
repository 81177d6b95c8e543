import { memo, startTransition, useEffect, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useStoreItem } from '../../../data/hooks/useStoreItem';
import { useStoreVersion } from '../../../data/hooks/useStoreVersion';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { LINE_TYPE_STYLES } from '../../../kit/cards/LINE_TYPE_STYLES';
import { Checkbox } from '../../../kit/fields/Checkbox';
import { NumberInput } from '../../../kit/fields/NumberInput';
import { TextInput } from '../../../kit/fields/TextInput';
import { FormProvider } from '../../../kit/form/FormProvider';
import { parameterValue } from '../../../kit/form/parameterValue';
import { RichTextEditor } from '../../../kit/richText/RichTextEditor';
import { ArticleCombobox } from '../../../kit/search/ArticleCombobox';
import { ContractCombobox } from '../../../kit/search/ContractCombobox';
import { DeviceCombobox } from '../../../kit/search/DeviceCombobox';
import { SmartCombobox } from '../../../kit/search/SmartCombobox';
import { TechnicianCombobox } from '../../../kit/search/TechnicianCombobox';
import { AutoFormGrid } from '../../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../../kit/sheet/FormSection';
import { useCommentTemplateConditions } from '../hooks/useCommentTemplateConditions';
import { useObsoleteArticleWarning } from '../hooks/useObsoleteArticleWarning';
import { lineEditorSectionsForType } from '../utils/lineEditorSectionsForType';
import { marginAlertClass } from '../utils/marginAlertClass';
import { ArticlePriceDateInfo } from './ArticlePriceDateInfo';
import { LineCommentTemplateSelect } from './LineCommentTemplateSelect';
import * as coreOps from '../../../core/ops.generated';

const LINE_TYPES = ['P', 'M', 'O', 'D', 'E', 'C'] as const;
const textOf = (v: unknown): string | null => (typeof v === 'string' && v !== '' ? v : null);
const AMOUNT = { decimals: 2, step: 0.01, placeholder: '0.00' } as const;
const RATE = { decimals: 3, step: 0.001, placeholder: '0.000', suffix: '%' } as const;

/**
 * False until the frame after the editor's first paint. Creating the label's rich-text editor
 * costs as much as all the other fields together: the line's fields are drawn first, and the
 * rich-text editor comes one frame later, so opening a line is not held up by it.
 */
function useAfterFirstPaint(): boolean {
  const [ready, setReady] = useState(false);
  useEffect(() => {
    let timer: ReturnType<typeof setTimeout> | undefined;
    const frame = requestAnimationFrame(() => {
      timer = setTimeout(() => startTransition(() => setReady(true)), 0);
    });
    return () => {
      cancelAnimationFrame(frame);
      if (timer !== undefined) clearTimeout(timer);
    };
  }, []);
  return ready;
}

/**
 * The editor of one quotation line, in the sidebar: its sections follow the line's type. It
 * reads the line and what it needs from the stores itself, so the sidebar drawn again (a tab
 * shown, the table's selection) does not draw it again.
 */
export const QuotationLineEditor = memo(function QuotationLineEditor({ lineId }: { lineId: string }) {
  const { t } = useTranslation('quotationSheet');
  const { t: tEnums } = useTranslation('enums');
  const lines = getStoreByName('quotationLine');
  const line = useStoreItem(lines, lineId);
  const article = useStoreItem(getStoreByName('article'), textOf(line?.ArticleId));
  const quotation = useStoreItem(getStoreByName('quotation'), textOf(line?.QuotationId));
  const parameters = useStoreVersion(getStoreByName('parameter'));
  const richTextReady = useAfterFirstPaint();
  useObsoleteArticleWarning(line ? lineId : null, article, t('lineEditor.obsoleteArticleWarning'), line ? textOf(line.ArticleId) : undefined);
  const commentConditions = useCommentTemplateConditions('ForQuotation', textOf(quotation?.AgencyId));
  const typeOptions = useMemo(
    () => LINE_TYPES.map((code) => ({ value: code, label: tEnums(`lineType.${code}`), icon: LINE_TYPE_STYLES[code]?.icon })),
    [tEnums],
  );
  // The threshold is read again when the parameters change.
  const minimum = useMemo(() => parameterValue('minimumQuoteMarginRate'), [parameters]);
  if (!line) return <div className="flex h-full items-center justify-center p-4 text-sm text-base-content/60">{t('lineEditor.loading')}</div>;

  const sections = new Set(lineEditorSectionsForType(line.Type));
  const priced = sections.has('pricing');
  const stale = article ? coreOps.getArticleStalePriceInfo(line, [article]) : { purchasePriceDate: null, isStale: false };
  const marginAmount = coreOps.computeTotalMarginAmount(line);
  const alert = (field: string) => marginAlertClass(line[field], minimum);
  const comment = sections.has('comment');
  return (
    <FormProvider storeName="quotationLine" itemId={lineId}>
      <div className="flex flex-col gap-3" data-line-editor={lineId} data-line-type={String(line.Type ?? '')}>
        <FormSection title={t('lineEditor.sections.reference')} variant="primary">
          <AutoFormGrid minItemWidth={170} maxColumns={2} gap={12}>
            <SmartCombobox field="Type" options={typeOptions} allowClear={false} />
            {sections.has('article') ? (
              <ArticleCombobox field="ArticleId" />
            ) : (
              <LineCommentTemplateSelect
                lineEndpoint="quotationLine"
                lineStore={lines}
                lineId={lineId}
                queryConditions={commentConditions}
                label={t('lineEditor.commentTemplate')}
                placeholder={t('lineEditor.commentTemplatePlaceholder')}
              />
            )}
          </AutoFormGrid>
          {richTextReady ? (
            <RichTextEditor field="RtfLabel" minHeight="240px" />
          ) : (
            <div className="rounded-field border border-base-300 bg-white" style={{ minHeight: '240px' }} data-rich-text-pending />
          )}
        </FormSection>
        {priced && (
          <FormSection
            title={t('lineEditor.sections.pricing')}
            variant="success"
            headerContent={<ArticlePriceDateInfo article={article} purchasePriceDate={stale.purchasePriceDate} isStale={stale.isStale} />}
            headerContentAlign="end"
          >
            <div className="grid grid-cols-4 gap-3" data-pricing-grid>
              <NumberInput field="PurchasePrice" {...AMOUNT} />
              <NumberInput field="OverheadCost" decimals={2} step={0.01} placeholder="0.00" suffix="%" />
              <NumberInput field="CostPrice" {...AMOUNT} />
              <div className="grid grid-cols-2 gap-2">
                <NumberInput field="MarginRate" {...RATE} className={`w-full ${alert('MarginRate')}`} />
                <NumberInput field="MarkUpRate" {...RATE} className={`w-full ${alert('MarkUpRate')}`} />
              </div>
              <TextInput field="LabourTime" type="time" placeholder="00:00" />
              <NumberInput field="HourlyCost" {...AMOUNT} />
              <NumberInput field="LabourMarginRate" {...RATE} className={`w-full ${alert('LabourMarginRate')}`} />
              <NumberInput field="LabourMarkUpRate" {...RATE} className={`w-full ${alert('LabourMarkUpRate')}`} />
              <NumberInput field="SalePrice" {...AMOUNT} />
              <NumberInput field="Discount" {...RATE} />
              <NumberInput field="NetPrice" {...AMOUNT} />
              <div />
              <NumberInput field="Quantity" step={1} placeholder="0" />
              <NumberInput field="Amount" {...AMOUNT} />
              <SmartCombobox field="VatId" storeName="vat" />
              <NumberInput field="TotalMarginRate" {...RATE} className={`w-full ${alert('TotalMarginRate')}`} />
              <NumberInput field="EcoParticipationAmount" {...AMOUNT} />
              <div />
              <div />
              <div className={alert('TotalMarginRate')} data-margin-amount>
                <NumberInput label={t('lineEditor.marginAmount')} value={marginAmount} decimals={2} suffix="€" readOnly className={`w-full ${alert('TotalMarginRate')}`} />
              </div>
            </div>
          </FormSection>
        )}
        {sections.has('subTotal') && (
          <FormSection title={t('lineEditor.sections.subTotal')} variant="accent">
            <AutoFormGrid minItemWidth={170} gap={12}>
              <NumberInput field="Amount" label={t('lineEditor.indicativeAmount')} decimals={2} suffix="€" />
              <Checkbox field="SubTotal" />
              <Checkbox field="SubTotalWithTax" />
            </AutoFormGrid>
          </FormSection>
        )}
        {sections.has('salesperson') && (
          <FormSection title={t('lineEditor.subgroups.salesperson')} variant="primary">
            <AutoFormGrid minItemWidth={170} gap={12}>
              <SmartCombobox field="SalespersonId" storeName="salesperson" />
              <NumberInput field="Commission" decimals={2} suffix="%" />
              <TechnicianCombobox field="TechnicianId" />
              <SmartCombobox field="AnalyticId" storeName="analytic" />
            </AutoFormGrid>
          </FormSection>
        )}
        {sections.has('invoicing') && (
          <FormSection title={t('lineEditor.subgroups.invoicing')} variant="secondary">
            <AutoFormGrid minItemWidth={140} gap={12}>
              <NumberInput field="InvoicedPercentage" decimals={2} suffix="%" />
              <NumberInput field="InvoicedQuantity" decimals={2} />
            </AutoFormGrid>
          </FormSection>
        )}
        {sections.has('device') && (
          <FormSection title={t('lineEditor.subgroups.device')} variant="info">
            <AutoFormGrid minItemWidth={170} gap={12}>
              <DeviceCombobox field="DeviceId" />
              <ContractCombobox field="ContractId" />
            </AutoFormGrid>
          </FormSection>
        )}
        <FormSection title={t('lineEditor.subgroups.options')} variant="info">
          <div className="grid grid-cols-3 gap-2">
            {!comment && <Checkbox field="NoTotal" />}
            <Checkbox field="LoadInAppointment" />
            <Checkbox field="PageBreakBefore" />
            {sections.has('flagsToOrder') && <Checkbox field="ToOrder" />}
            {sections.has('flagsToOrder') && <Checkbox field="Ordered" />}
          </div>
        </FormSection>
      </div>
    </FormProvider>
  );
});
