const DATE_ONLY = /^(\d{4})-(\d{2})-(\d{2})$/;

/**
 * The date a cell value stands for, or null when it makes none. A date-only text
 * "YYYY-MM-DD" is that calendar day at local midnight: the runtime would read it as midnight
 * UTC, which shows the day before west of UTC (the overseas departments). Other texts and
 * numbers are read as the runtime reads them; empty values make no date.
 */
export function readCellDate(value: unknown): Date | null {
  if (value === null || value === undefined || value === '') return null;
  let date: Date;
  if (value instanceof Date) {
    date = value;
  } else if (typeof value === 'string') {
    const m = DATE_ONLY.exec(value);
    date = m ? new Date(Number(m[1]), Number(m[2]) - 1, Number(m[3])) : new Date(value);
    // A day that does not exist (2024-02-30) rolls over when built from parts: refuse it.
    if (m && (date.getMonth() !== Number(m[2]) - 1 || date.getDate() !== Number(m[3]))) return null;
  } else if (typeof value === 'number') {
    date = new Date(value);
  } else {
    return null;
  }
  return Number.isNaN(date.getTime()) ? null : date;
}
