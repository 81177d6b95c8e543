import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { LINE_TYPE_STYLES } from '../../kit/cards/LINE_TYPE_STYLES';
import { Checkbox } from '../../kit/fields/Checkbox';
import { NumberInput } from '../../kit/fields/NumberInput';
import { TextInput } from '../../kit/fields/TextInput';
import { FormProvider } from '../../kit/form/FormProvider';
import { RichTextEditor } from '../../kit/richText/RichTextEditor';
import { ArticleCombobox } from '../../kit/search/ArticleCombobox';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { TechnicianCombobox } from '../../kit/search/TechnicianCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { ArticlePriceDateInfo } from '../../modules/quotations/components/ArticlePriceDateInfo';
import { LineCommentTemplateSelect } from '../../modules/quotations/components/LineCommentTemplateSelect';
import { useCommentTemplateConditions } from '../../modules/quotations/hooks/useCommentTemplateConditions';
import { lineEditorSectionsForType } from '../../modules/quotations/utils/lineEditorSectionsForType';
import * as coreOps from '../../modules/invoices/coreOps';

const LINE_TYPES = ['P', 'M', 'O', 'D', 'E', 'C'] as const;
const textOf = (v: unknown): string | null => (typeof v === 'string' && v !== '' ? v : null);
const AMOUNT = { decimals: 2, step: 0.01, placeholder: '0.00' } as const;

/** How an invoice's and a delivery note's line editors differ. */
export interface SalesLineEditorKind {
  lineEndpoint: 'invoiceLine' | 'deliveryNoteLine';
  documentEndpoint: 'invoice' | 'deliveryNote';
  documentField: 'InvoiceId' | 'DeliveryNoteId';
  /** Invoices only: the invoiced percentage, the sub-total and options sections, the line's analytic code. */
  isInvoice: boolean;
}

const INVOICE_LINE: SalesLineEditorKind = { lineEndpoint: 'invoiceLine', documentEndpoint: 'invoice', documentField: 'InvoiceId', isInvoice: true };

/** The editor of one line of an invoice or a delivery note, in the sidebar: its sections follow the line's type. */
export function SalesLineEditor({ lineId, kind }: { lineId: string; kind: SalesLineEditorKind }) {
  const { t } = useTranslation('quotationSheet');
  const { t: tNote } = useTranslation('deliveryNoteSheet');
  const { t: tEnums } = useTranslation('enums');
  const lines = getStoreByName(kind.lineEndpoint);
  const line = useStoreItem(lines, lineId);
  const article = useStoreItem(getStoreByName('article'), textOf(line?.ArticleId));
  const document = useStoreItem(getStoreByName(kind.documentEndpoint), textOf(line?.[kind.documentField]));
  const commentConditions = useCommentTemplateConditions(null, textOf(document?.AgencyId));
  const typeOptions = useMemo(
    () => LINE_TYPES.map((code) => ({ value: code, label: tEnums(`lineType.${code}`), icon: LINE_TYPE_STYLES[code]?.icon })),
    [tEnums],
  );
  if (!line)
    return <div className="flex h-full items-center justify-center p-4 text-sm text-base-content/60">{t('lineEditor.loading', { defaultValue: 'Chargement de la ligne...' })}</div>;
  const sections = new Set(lineEditorSectionsForType(line.Type));
  const stale = article ? coreOps.getArticleStalePriceInfo(line, [article]) : { purchasePriceDate: null, isStale: false };
  const marginRate = coreOps.computeDocumentLineMarginRate(line);
  const marginAmount = coreOps.computeDocumentLineMarginAmount(line);
  const marginRateLabel = kind.isInvoice ? t("lineEditor.marginRate", { defaultValue: "Marge %" }) : tNote("lineEditor.marginRate");
  const marginAmountLabel = kind.isInvoice ? t("lineEditor.marginAmount", { defaultValue: "Montant marge" }) : tNote("lineEditor.margin");
  return (
    <FormProvider storeName={kind.lineEndpoint} itemId={lineId}>
      <div className="flex flex-col gap-3" data-line-editor={lineId} data-line-type={String(line.Type ?? '')}>
        <FormSection title={t('lineEditor.sections.reference', { defaultValue: 'Référence & Désignation' })} variant="primary">
          <AutoFormGrid minItemWidth={170} maxColumns={2} gap={12}>
            <SmartCombobox field="Type" options={typeOptions} allowClear={false} />
            {sections.has('article') ? (
              <ArticleCombobox field="ArticleId" />
            ) : (
              <LineCommentTemplateSelect
                lineEndpoint={kind.lineEndpoint}
                lineStore={lines}
                lineId={lineId}
                queryConditions={commentConditions}
                label={t('lineEditor.commentTemplate')}
                placeholder={t('lineEditor.commentTemplatePlaceholder')}
              />
            )}
          </AutoFormGrid>
          <RichTextEditor field="RtfLabel" minHeight="240px" />
        </FormSection>
        {sections.has('pricing') && (
          <FormSection
            title={t('lineEditor.sections.pricing', { defaultValue: 'Prix' })}
            variant="success"
            headerContent={<ArticlePriceDateInfo article={article} purchasePriceDate={stale.purchasePriceDate} isStale={stale.isStale} />}
            headerContentAlign="end"
          >
            <div className="grid grid-cols-4 gap-3" data-pricing-grid>
              <NumberInput label={t('lineEditor.purchasePrice', { defaultValue: "Prix d'achat" })} value={typeof article?.PurchaseUnitPrice === "number" ? article.PurchaseUnitPrice : undefined} decimals={2} readOnly />
              <NumberInput field="CostPrice" {...AMOUNT} />
              <NumberInput label={marginRateLabel} value={marginRate} decimals={2} suffix="%" readOnly />
              <TextInput label={t('lineEditor.labourTime', { defaultValue: 'Temps' })} value={textOf(article?.LabourTime) ?? ''} type="time" readOnly />
              <NumberInput field="UnitSalePrice" {...AMOUNT} />
              <NumberInput field="Discount" decimals={3} step={0.001} placeholder="0.000" suffix="%" />
              <NumberInput field="UnitNetPrice" {...AMOUNT} />
              <div />
              <NumberInput field="Quantity" step={1} placeholder="0" />
              <NumberInput field="TotalAmount" {...AMOUNT} />
              <SmartCombobox field="VatId" storeName="vat" />
              {kind.isInvoice ? <NumberInput field="InvoicedPercentage" decimals={2} suffix="%" /> : <div />}
              <NumberInput field="EcoParticipationAmount" {...AMOUNT} />
              <div />
              <div />
              <div data-margin-amount>
                <NumberInput label={marginAmountLabel} value={marginAmount} decimals={2} suffix="€" readOnly className="w-full" />
              </div>
            </div>
          </FormSection>
        )}
        {kind.isInvoice && sections.has('subTotal') && (
          <FormSection title={t('lineEditor.sections.subTotal', { defaultValue: 'Sous-total' })} variant="accent">
            <AutoFormGrid minItemWidth={170} gap={12}>
              <Checkbox field="DisplaySubTotal" />
              <Checkbox field="DisplaySubTotalIncludingTax" />
              <NumberInput field="TotalAmount" label={t('lineEditor.indicativeAmount', { defaultValue: 'Montant indicatif' })} decimals={2} suffix="€" />
            </AutoFormGrid>
          </FormSection>
        )}
        {sections.has('salesperson') && (
          <FormSection title={t('lineEditor.subgroups.salesperson', { defaultValue: 'Commercial & Technicien' })} variant="primary">
            <AutoFormGrid minItemWidth={170} gap={12}>
              <SmartCombobox field="SalespersonId" storeName="salesperson" />
              <NumberInput field="Commission" decimals={2} suffix="%" />
              <TechnicianCombobox field="TechnicianId" />
              {kind.isInvoice && <SmartCombobox field="AnalyticId" storeName="analytic" />}
            </AutoFormGrid>
          </FormSection>
        )}
        {kind.isInvoice && (
          <FormSection title={t('lineEditor.subgroups.options', { defaultValue: 'Options' })} variant="info">
            <div className="grid grid-cols-3 gap-2">
              <Checkbox field="PageBreakBefore" />
            </div>
          </FormSection>
        )}
      </div>
    </FormProvider>
  );
}

/** The editor of one invoice line. */
export function InvoiceLineEditor({ lineId }: { lineId: string }) {
  return <SalesLineEditor lineId={lineId} kind={INVOICE_LINE} />;
}
