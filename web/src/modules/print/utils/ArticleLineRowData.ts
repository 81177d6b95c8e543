/** One printed document line, its values already formatted. */
export interface ArticleLineRowData {
  id: string;
  rowClass?: string;
  referenceDisplay?: string;
  designationHtml?: string;
  quantityDisplay?: string;
  priceBrutDisplay?: string;
  priceNetDisplay?: string;
  amountDisplay?: string;
  vatDisplay?: string;
}
