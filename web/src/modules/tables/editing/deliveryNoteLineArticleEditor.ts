import { makeArticleCellEditor } from './makeArticleCellEditor';

/** The article of a delivery-note line. */
export const deliveryNoteLineArticleEditor = makeArticleCellEditor('deliveryNoteLine', 'ArticleId');
