import { makeArticleCellEditor } from './makeArticleCellEditor';

/** The article of an invoice line. */
export const invoiceLineArticleEditor = makeArticleCellEditor('invoiceLine', 'ArticleId');
