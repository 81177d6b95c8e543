import { makeArticleCellEditor } from './makeArticleCellEditor';

/** The article of an appointment line. */
export const appointmentLineArticleEditor = makeArticleCellEditor('appointmentLine', 'ArticleId');
