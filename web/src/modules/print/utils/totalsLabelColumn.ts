import type { ReportCellValue } from './ReportCellValue';
import type { ReportColumn } from './ReportColumn';

/**
 * The column of a totals row that shows its label: the first one without a total and without a
 * fixed width, else the first one without a total; none when every column has a total.
 */
export function totalsLabelColumn(columns: ReportColumn[], totals: Record<string, ReportCellValue>): string | null {
  const free = columns.filter((c) => totals[c.key] === undefined || totals[c.key] === null);
  const flexible = free.find((c) => c.widthMm === undefined);
  return (flexible ?? free[0])?.key ?? null;
}
