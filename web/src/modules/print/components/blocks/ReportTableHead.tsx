import type { HTMLAttributes } from 'react';
import { alignClass } from '../../utils/alignClass';
import { fittedColumnWidths } from '../../utils/fittedColumnWidths';
import type { ReportColumn } from '../../utils/ReportColumn';

export interface ReportTableHeadProps extends HTMLAttributes<HTMLTableSectionElement> {
  columns: ReportColumn[];
}

/** The column widths and head row of a report table; the mark of a measure goes to the head. */
export function ReportTableHead({ columns, ...rest }: ReportTableHeadProps) {
  const widths = fittedColumnWidths(columns);
  return (
    <>
      <colgroup>
        {columns.map((c, i) => (
          <col key={c.key} style={widths[i] !== undefined ? { width: `${widths[i]}mm` } : undefined} />
        ))}
      </colgroup>
      <thead {...rest}>
        <tr>
          {columns.map((c) => (
            <th key={c.key} className={alignClass(c.align)}>
              {c.label}
            </th>
          ))}
        </tr>
      </thead>
    </>
  );
}
