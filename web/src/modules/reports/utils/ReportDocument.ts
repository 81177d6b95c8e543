import type { ReportColumn } from '../../print/utils/ReportColumn';

/** A cell as the core's report builder types it. */
export type ReportCellData =
  | { t: 'text' | 'date'; v: string }
  | { t: 'money' | 'quantity' | 'rate' | 'vat' | 'minutes'; v: number; /** A text printed before the number. */ p?: string }
  | { t: 'entries'; v: { label?: string; value: ReportCellData }[] };

export interface ReportTableRowData {
  id: string;
  kind: 'header' | 'row' | 'totals' | 'grandTotals';
  label?: string;
  /** The header's label as a typed cell, formatted in the interface language, when it holds a number. */
  labelCell?: ReportCellData;
  cells: Record<string, ReportCellData>;
}

export type ReportItemData =
  | { kind: 'header'; id: string; agencyName: string; title: string; subtitle: string; printedDate: string }
  | { kind: 'title'; id: string; text: string; lines?: string[] }
  | { kind: 'table'; id: string; columns: ReportColumn[]; rows: ReportTableRowData[] };

/** A built report: its items in print order. */
export interface ReportDocumentData {
  items: ReportItemData[];
}
