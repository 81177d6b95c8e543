// The cell templates, by the names catalogues give them. A template with an argument (a field
// key, or the inner template of hideOnCommentLine) is made once per argument and kept, so a
// column keeps the same function from one render to the next.
import type { BehaviourRef, CellTemplateName } from '../../../generated/catalogues';
import { articleCellTemplate } from './articleCellTemplate';
import { articleReferenceCellTemplate } from './articleReferenceCellTemplate';
import { availableStockCellTemplate } from './availableStockCellTemplate';
import { bankDepositTypeCellTemplate } from './bankDepositTypeCellTemplate';
import { boldCurrencyCellTemplate } from './boldCurrencyCellTemplate';
import { bottleQualityCellTemplate } from './bottleQualityCellTemplate';
import { bottleTypeCellTemplate } from './bottleTypeCellTemplate';
import type { CellTemplate } from './CellTemplate';
import { clientDisplayNameCellTemplate } from './clientDisplayNameCellTemplate';
import { codeCellTemplate } from './codeCellTemplate';
import { colorDotCellTemplate } from './colorDotCellTemplate';
import { currencyCellTemplate } from './currencyCellTemplate';
import { dateCellTemplate } from './dateCellTemplate';
import { dateTimeCellTemplate } from './dateTimeCellTemplate';
import { dayTimeCellTemplate } from './dayTimeCellTemplate';
import { emailCellTemplate } from './emailCellTemplate';
import { hideOnCommentLine } from './hideOnCommentLine';
import { htmlCellTemplate } from './htmlCellTemplate';
import { interventionTypeCellTemplate } from './interventionTypeCellTemplate';
import { lineAmountCellTemplate } from './lineAmountCellTemplate';
import { lineTypeCellTemplate } from './lineTypeCellTemplate';
import { makeClientDisplayNameCellTemplate } from './makeClientDisplayNameCellTemplate';
import { makeSiteClientNameCellTemplate } from './makeSiteClientNameCellTemplate';
import { makeSiteClientReferenceCellTemplate } from './makeSiteClientReferenceCellTemplate';
import { maximumStockCellTemplate } from './maximumStockCellTemplate';
import { minimumQuantityCellTemplate } from './minimumQuantityCellTemplate';
import { payersCellTemplate } from './payersCellTemplate';
import { paymentReceiptClientReferenceCellTemplate } from './paymentReceiptClientReferenceCellTemplate';
import { paymentReceiptGapCellTemplate } from './paymentReceiptGapCellTemplate';
import { paymentReceiptTipModeCellTemplate } from './paymentReceiptTipModeCellTemplate';
import { paymentReceiptTypeCellTemplate } from './paymentReceiptTypeCellTemplate';
import { percentCellTemplate } from './percentCellTemplate';
import { planningTypeCellTemplate } from './planningTypeCellTemplate';
import { primaryCurrencyCellTemplate } from './primaryCurrencyCellTemplate';
import { purchaseDiscountCellTemplate } from './purchaseDiscountCellTemplate';
import { quotationDepositCellTemplate } from './quotationDepositCellTemplate';
import { quotationDiscountCellTemplate } from './quotationDiscountCellTemplate';
import { quotationNameCellTemplate } from './quotationNameCellTemplate';
import { quotationNumberCellTemplate } from './quotationNumberCellTemplate';
import { quoteMarginRateCellTemplate } from './quoteMarginRateCellTemplate';
import { rawTextCellTemplate } from './rawTextCellTemplate';
import { reservedStockCellTemplate } from './reservedStockCellTemplate';
import { saleMarginCellTemplate } from './saleMarginCellTemplate';
import { supplierOrderStatusCellTemplate } from './supplierOrderStatusCellTemplate';
import { timeCellTemplate } from './timeCellTemplate';
import { unnamedFallbackCellTemplate } from './unnamedFallbackCellTemplate';

type Plain = Exclude<CellTemplateName, 'makeSiteClientReferenceCellTemplate' | 'makeSiteClientNameCellTemplate' | 'makeClientDisplayNameCellTemplate' | 'hideOnCommentLine'>;

const plain: Partial<Record<Plain, CellTemplate>> = {
  codeCellTemplate,
  colorDotCellTemplate,
  currencyCellTemplate,
  boldCurrencyCellTemplate,
  primaryCurrencyCellTemplate,
  dateCellTemplate,
  dateTimeCellTemplate,
  emailCellTemplate,
  percentCellTemplate,
  timeCellTemplate,
  htmlCellTemplate,
  rawTextCellTemplate,
  clientDisplayNameCellTemplate,
  unnamedFallbackCellTemplate,
  interventionTypeCellTemplate,
  planningTypeCellTemplate,
  dayTimeCellTemplate,
  quotationNumberCellTemplate,
  quotationNameCellTemplate,
  quotationDepositCellTemplate,
  quotationDiscountCellTemplate,
  paymentReceiptClientReferenceCellTemplate,
  paymentReceiptTypeCellTemplate,
  paymentReceiptTipModeCellTemplate,
  paymentReceiptGapCellTemplate,
  bankDepositTypeCellTemplate,
  lineAmountCellTemplate,
  lineTypeCellTemplate,
  quoteMarginRateCellTemplate,
  payersCellTemplate,
  articleCellTemplate,
  articleReferenceCellTemplate,
  saleMarginCellTemplate,
  purchaseDiscountCellTemplate,
  availableStockCellTemplate,
  minimumQuantityCellTemplate,
  maximumStockCellTemplate,
  reservedStockCellTemplate,
  bottleTypeCellTemplate,
  bottleQualityCellTemplate,
  supplierOrderStatusCellTemplate,
};

const factories: Record<string, (argument: string) => CellTemplate> = {
  makeSiteClientReferenceCellTemplate,
  makeSiteClientNameCellTemplate,
  makeClientDisplayNameCellTemplate,
};

const made = new Map<string, CellTemplate>();

/** Adds or replaces a template a catalogue can name (screens register their own this way). */
export function registerCellTemplate(name: string, template: CellTemplate): void {
  (plain as Record<string, CellTemplate>)[name] = template;
  made.clear();
}

/** The template a column names, or undefined when none is registered under that name. */
export function resolveCellTemplate(ref: BehaviourRef<string> | undefined): CellTemplate | undefined {
  if (!ref) return undefined;
  const own = (plain as Record<string, CellTemplate | undefined>)[ref.name];
  if (own) return own;
  const key = `${ref.name}(${ref.argument ?? ''})`;
  const cached = made.get(key);
  if (cached) return cached;
  let template: CellTemplate | undefined;
  if (ref.name === 'hideOnCommentLine') {
    const inner = ref.argument ? resolveCellTemplate({ name: ref.argument }) : undefined;
    if (ref.argument && !inner) return undefined;
    template = hideOnCommentLine(inner);
  } else {
    const factory = factories[ref.name];
    if (factory && ref.argument) template = factory(ref.argument);
  }
  if (template) made.set(key, template);
  return template;
}
