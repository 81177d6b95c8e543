import { ARTICLE_LINE_COLUMNS, type ArticleLineColumn } from './ARTICLE_LINE_COLUMNS';

/** The listed columns in print order; the designation is always there. */
export function articleLineColumnsShown(visible: readonly string[]): ArticleLineColumn[] {
  return ARTICLE_LINE_COLUMNS.filter((c) => c === 'Designation' || visible.includes(c));
}
