import type { HTMLAttributes } from 'react';
import { alignClass } from '../../utils/alignClass';
import type { ReportCellValue } from '../../utils/ReportCellValue';
import type { ReportColumn } from '../../utils/ReportColumn';
import { totalsLabelColumn } from '../../utils/totalsLabelColumn';
import { ReportCell } from './ReportCell';

export interface TotalsRowProps extends HTMLAttributes<HTMLTableRowElement> {
  columns: ReportColumn[];
  totals: Record<string, ReportCellValue>;
  label: string;
  variant?: 'grand' | 'group';
  className?: string;
}

/** A group's or the report's totals, the label in the first free column. */
export function TotalsRow({ columns, totals, label, variant = 'group', className, ...rest }: TotalsRowProps) {
  const labelColumn = totalsLabelColumn(columns, totals);
  const base = variant === 'grand' ? 'report-grand-total' : 'report-group-total';
  return (
    <tr {...rest} className={`${base}${className ? ` ${className}` : ''}`}>
      {columns.map((c) => {
        const total = totals[c.key];
        return (
          <td key={c.key} className={alignClass(c.align)}>
            {total !== undefined && total !== null ? <ReportCell value={total} /> : c.key === labelColumn ? label : null}
          </td>
        );
      })}
    </tr>
  );
}
