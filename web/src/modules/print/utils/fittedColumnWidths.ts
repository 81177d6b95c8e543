import type { ReportColumn } from './ReportColumn';

/** The width a page gives a table: A4 less its 16 mm side margins. */
export const PAGE_CONTENT_WIDTH_MM = 178;
/** The least a column without a width of its own keeps: a document number on one line. */
export const MIN_FREE_COLUMN_MM = 24;

/**
 * The widths a report table's columns print at: the fixed widths as given while they leave
 * every column without a width its least share of the page; otherwise scaled down together,
 * in proportion, so that those columns keep it and the table stays within the page.
 */
export function fittedColumnWidths(columns: readonly ReportColumn[], pageMm = PAGE_CONTENT_WIDTH_MM): (number | undefined)[] {
  const fixed = columns.reduce((sum, c) => sum + (c.widthMm ?? 0), 0);
  const free = columns.filter((c) => c.widthMm === undefined).length;
  const room = pageMm - free * MIN_FREE_COLUMN_MM;
  if (fixed <= room || fixed === 0 || room <= 0) return columns.map((c) => c.widthMm);
  const scale = room / fixed;
  return columns.map((c) => (c.widthMm === undefined ? undefined : Math.floor(c.widthMm * scale * 10) / 10));
}
