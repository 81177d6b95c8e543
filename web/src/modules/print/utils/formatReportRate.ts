import { formatReportAmount } from './formatReportAmount';

/** A rate written as an amount followed by " %"; "" for nothing. */
export function formatReportRate(rate: number | null | undefined): string {
  if (rate === null || rate === undefined) return '';
  return `${formatReportAmount(rate)} %`;
}
