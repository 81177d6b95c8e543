/** The columns of a document's line table, in the order they print. */
export const ARTICLE_LINE_COLUMNS = ['Reference', 'Designation', 'Quantity', 'PriceBrut', 'PriceNet', 'Amount', 'Vat'] as const;

export type ArticleLineColumn = (typeof ARTICLE_LINE_COLUMNS)[number];
