import type { HTMLAttributes } from 'react';
import type { ArticleLineRowData } from '../../utils/ArticleLineRowData';
import { DesignationHtml } from './DesignationHtml';

export interface DesignationRowProps extends HTMLAttributes<HTMLTableRowElement> {
  row: ArticleLineRowData;
  metrics?: { label: string; value: string }[];
  isContinuation?: boolean;
  className?: string;
}

/** A line shown as its designation with its figures stacked below it. */
export function DesignationRow({ row, metrics = [], isContinuation = false, className, ...rest }: DesignationRowProps) {
  const classes = [row.rowClass, className].filter(Boolean).join(' ');
  return (
    <tr {...rest} className={classes || undefined} data-line-id={row.id}>
      <td className="col-Designation">
        <DesignationHtml html={row.designationHtml} />
        {!isContinuation && metrics.length > 0 ? (
          <div className="stacked-metrics">
            {metrics.map((m, i) => (
              <span key={i}>
                <span className="metric-label">{m.label}</span>
                <span className="metric-value">{m.value}</span>
              </span>
            ))}
          </div>
        ) : null}
      </td>
    </tr>
  );
}
