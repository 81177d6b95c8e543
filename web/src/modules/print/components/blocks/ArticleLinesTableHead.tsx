import type { HTMLAttributes } from 'react';
import type { ArticleLineColumn } from '../../utils/ARTICLE_LINE_COLUMNS';
import { articleLineColumnsShown } from '../../utils/articleLineColumnsShown';

export interface ArticleLinesTableHeadProps extends HTMLAttributes<HTMLTableSectionElement> {
  visibleColumns: readonly string[];
  moneyInHeader?: boolean;
}

const RIGHT = new Set<ArticleLineColumn>(['Quantity', 'PriceBrut', 'PriceNet', 'Amount']);
const MONEY = new Set<ArticleLineColumn>(['PriceBrut', 'PriceNet', 'Amount']);

function headLabel(column: ArticleLineColumn, visible: readonly string[]): string {
  switch (column) {
    case 'Reference':
      return 'Réf.';
    case 'Designation':
      return 'Désignation';
    case 'Quantity':
      return 'Qté';
    case 'PriceBrut':
      return 'PU brut';
    case 'PriceNet':
      return visible.includes('PriceBrut') ? 'PU net' : 'P.U.';
    case 'Amount':
      return 'Montant';
    case 'Vat':
      return 'TVA';
  }
}

/** The column widths and head row of a document's line table; the mark of a measure goes to the head. */
export function ArticleLinesTableHead({ visibleColumns, moneyInHeader = false, ...rest }: ArticleLinesTableHeadProps) {
  const columns = articleLineColumnsShown(visibleColumns);
  return (
    <>
      <colgroup>
        {columns.map((c) => (
          <col key={c} className={`col-${c}`} />
        ))}
      </colgroup>
      <thead {...rest}>
        <tr>
          {columns.map((c) => (
            <th key={c} className={`col-${c}${RIGHT.has(c) ? ' align-right' : c === 'Vat' ? ' align-center' : ''}`}>
              {headLabel(c, visibleColumns)}
              {moneyInHeader && MONEY.has(c) ? ' (€)' : ''}
            </th>
          ))}
        </tr>
      </thead>
    </>
  );
}
