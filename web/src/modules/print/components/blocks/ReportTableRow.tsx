import type { HTMLAttributes } from 'react';
import { alignClass } from '../../utils/alignClass';
import type { ReportCellValue } from '../../utils/ReportCellValue';
import type { ReportColumn } from '../../utils/ReportColumn';
import { ReportCell } from './ReportCell';

export interface ReportTableRowProps extends HTMLAttributes<HTMLTableRowElement> {
  columns: ReportColumn[];
  cells: Record<string, ReportCellValue>;
  className?: string;
}

/** One row of a report table. */
export function ReportTableRow({ columns, cells, className, ...rest }: ReportTableRowProps) {
  return (
    <tr {...rest} className={className}>
      {columns.map((c) => (
        <td key={c.key} className={alignClass(c.align)}>
          <ReportCell value={cells[c.key]} />
        </td>
      ))}
    </tr>
  );
}
