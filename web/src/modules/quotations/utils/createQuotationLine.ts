import { getStoreByName } from '../../../data/stores/storeRegistry';
import * as coreOps from '../../../core/ops.generated';

/**
 * Creates a line of the quotation locally: the core's defaults of a quotation line, overridden
 * by the caller's fields. A chosen article is set afterwards as a change of the created line,
 * so that the article rules fill its label, prices, VAT and labour time as for a user's choice.
 */
export function createQuotationLine(quotationId: string | null | undefined, fields: Record<string, unknown>): string {
  if (!quotationId) throw new Error('quotationId requis pour créer une ligne');
  const store = getStoreByName('quotationLine')!;
  const { ArticleId: articleId, ...own } = fields;
  const defaults = coreOps.newLineDefaults('quotation', quotationId);
  const id = store.createItemLocally({ ...defaults, ...own, QuotationId: quotationId });
  if (typeof articleId === 'string' && articleId !== '') store.updateItemLocally(id, { ArticleId: articleId });
  return id;
}
