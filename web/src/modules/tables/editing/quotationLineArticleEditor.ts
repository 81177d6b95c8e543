import { makeArticleCellEditor } from './makeArticleCellEditor';

/** The article of a quotation line. */
export const quotationLineArticleEditor = makeArticleCellEditor('quotationLine', 'ArticleId');
