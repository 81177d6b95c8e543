import { getStoreByName } from '../../data/stores/storeRegistry';
import * as coreOps from '../../modules/invoices/coreOps';

/**
 * Creates a line of an invoice or a delivery note locally: the core's defaults of its kind,
 * then the caller's fields as one change, then a chosen article as a further change, so that
 * the line rules run on them as on a user's edits.
 */
export function createSalesLine(kind: 'invoice' | 'deliveryNote', documentId: string | null | undefined, fields: Record<string, unknown>): string {
  if (!documentId) throw new Error(`${kind}Id requis pour créer une ligne`);
  const store = getStoreByName(`${kind}Line`)!;
  const { ArticleId: articleId, ...own } = fields;
  const id = store.createItemLocally(coreOps.newLineDefaults(kind, documentId));
  if (Object.keys(own).length > 0) store.updateItemLocally(id, own);
  if (typeof articleId === 'string' && articleId !== '') store.updateItemLocally(id, { ArticleId: articleId });
  return id;
}
