import type { HTMLAttributes } from 'react';
import type { ArticleLineColumn } from '../../utils/ARTICLE_LINE_COLUMNS';
import type { ArticleLineRowData } from '../../utils/ArticleLineRowData';
import { articleLineColumnsShown } from '../../utils/articleLineColumnsShown';
import { DesignationHtml } from './DesignationHtml';

export interface ArticleLineRowProps extends HTMLAttributes<HTMLTableRowElement> {
  row: ArticleLineRowData;
  visibleColumns: readonly string[];
  /** A later part of a line split across pages: the designation only. */
  isContinuation?: boolean;
  className?: string;
}

const CELL: Record<Exclude<ArticleLineColumn, 'Designation'>, { value: keyof ArticleLineRowData; align?: string }> = {
  Reference: { value: 'referenceDisplay' },
  Quantity: { value: 'quantityDisplay', align: 'align-right' },
  PriceBrut: { value: 'priceBrutDisplay', align: 'align-right' },
  PriceNet: { value: 'priceNetDisplay', align: 'align-right' },
  Amount: { value: 'amountDisplay', align: 'align-right' },
  Vat: { value: 'vatDisplay', align: 'align-center' },
};

/** One document line; the live preview finds it under a click by its `data-line-id`. */
export function ArticleLineRow({ row, visibleColumns, isContinuation = false, className, ...rest }: ArticleLineRowProps) {
  const classes = [row.rowClass, className].filter(Boolean).join(' ');
  return (
    <tr {...rest} className={classes || undefined} data-line-id={row.id}>
      {articleLineColumnsShown(visibleColumns).map((c) => {
        if (c === 'Designation')
          return (
            <td key={c} className="col-Designation">
              <DesignationHtml html={row.designationHtml} />
            </td>
          );
        const cell = CELL[c];
        return (
          <td key={c} className={`col-${c}${cell.align ? ` ${cell.align}` : ''}`}>
            {isContinuation ? '' : (row[cell.value] ?? '')}
          </td>
        );
      })}
    </tr>
  );
}
