import { describe, expect, it } from 'vitest';
import { fittedColumnWidths, MIN_FREE_COLUMN_MM, PAGE_CONTENT_WIDTH_MM } from './fittedColumnWidths';
import type { ReportColumn } from './ReportColumn';

const cols = (...widths: (number | undefined)[]): ReportColumn[] => widths.map((w, i) => ({ key: `c${i}`, label: `C${i}`, widthMm: w }));
const sum = (widths: (number | undefined)[]) => widths.reduce<number>((s, w) => s + (w ?? 0), 0);

describe('report column widths on the page', () => {
  it('keeps the widths of a table that leaves its free columns room', () => {
    // The VAT of invoices: the rate column takes what two 40 mm amounts leave.
    expect(fittedColumnWidths(cols(undefined, 40, 40))).toEqual([undefined, 40, 40]);
    expect(fittedColumnWidths(cols(20, 30))).toEqual([20, 30]);
  });

  it('scales the fixed widths of the invoice list down so that its number column keeps a number on one line', () => {
    // Invoice, date 16, client 30, site 24, H.T. 20, T.V.A. 18, T.T.C. 20, reminders 22, balance 20:
    // 170 mm of 178 left the invoice number 8 mm.
    const widths = fittedColumnWidths(cols(undefined, 16, 30, 24, 20, 18, 20, 22, 20));
    expect(widths[0]).toBeUndefined();
    expect(PAGE_CONTENT_WIDTH_MM - sum(widths)).toBeGreaterThanOrEqual(MIN_FREE_COLUMN_MM);
    expect(PAGE_CONTENT_WIDTH_MM - sum(widths)).toBeLessThan(MIN_FREE_COLUMN_MM + 1);
    // In proportion: the client column stays one and a half times the date's.
    expect(widths[2]! / widths[1]!).toBeCloseTo(30 / 16, 1);
  });

  it('fits a table of fixed widths only within the page, and leaves two free columns their share', () => {
    expect(sum(fittedColumnWidths(cols(100, 100)))).toBeLessThanOrEqual(PAGE_CONTENT_WIDTH_MM);
    expect(PAGE_CONTENT_WIDTH_MM - sum(fittedColumnWidths(cols(undefined, 90, undefined, 60)))).toBeGreaterThanOrEqual(2 * MIN_FREE_COLUMN_MM);
  });
});
