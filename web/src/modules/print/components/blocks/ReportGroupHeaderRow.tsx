import type { HTMLAttributes, ReactNode } from 'react';
import type { ReportColumn } from '../../utils/ReportColumn';

export interface ReportGroupHeaderRowProps extends HTMLAttributes<HTMLTableRowElement> {
  columns: ReportColumn[];
  label: ReactNode;
  className?: string;
}

/** The row that opens a group of a report table. */
export function ReportGroupHeaderRow({ columns, label, className, ...rest }: ReportGroupHeaderRowProps) {
  return (
    <tr {...rest} className={`report-group-header${className ? ` ${className}` : ''}`}>
      <td colSpan={columns.length}>{label}</td>
    </tr>
  );
}
