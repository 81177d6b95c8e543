import { ReportGroupHeaderRow } from '../../print/components/blocks/ReportGroupHeaderRow';
import { ReportHeader } from '../../print/components/blocks/ReportHeader';
import { ReportTableHead } from '../../print/components/blocks/ReportTableHead';
import { ReportTableRow } from '../../print/components/blocks/ReportTableRow';
import { TotalsRow } from '../../print/components/blocks/TotalsRow';
import type { PreviewItem } from '../../print/utils/PreviewItem';
import type { ReportCellValue } from '../../print/utils/ReportCellValue';
import type { ReportColumn } from '../../print/utils/ReportColumn';
import { formatReportCell } from './formatReportCell';
import { makeLinesTable } from './makeLinesTable';
import type { ReportDocumentData, ReportTableRowData } from './ReportDocument';

const REPORT_TABLE = makeLinesTable('report');

function formatted(cells: ReportTableRowData['cells']): Record<string, ReportCellValue> {
  const out: Record<string, ReportCellValue> = {};
  for (const [key, cell] of Object.entries(cells)) out[key] = formatReportCell(cell);
  return out;
}

function rowNode(columns: ReportColumn[], row: ReportTableRowData) {
  switch (row.kind) {
    case 'header': return <ReportGroupHeaderRow columns={columns} label={row.labelCell ? String(formatReportCell(row.labelCell)) : (row.label ?? '')} />;
    case 'totals': return <TotalsRow columns={columns} totals={formatted(row.cells)} label={row.label ?? ''} variant="group" />;
    case 'grandTotals': return <TotalsRow columns={columns} totals={formatted(row.cells)} label={row.label ?? ''} variant="grand" />;
    default: return <ReportTableRow columns={columns} cells={formatted(row.cells)} />;
  }
}

/** The print items of a built report: its header block, section titles and tables. */
export function reportPreviewItems(document: ReportDocumentData): PreviewItem[] {
  return document.items.map((item): PreviewItem => {
    if (item.kind === 'header')
      return {
        kind: 'atomic',
        id: item.id,
        node: <ReportHeader agencyName={item.agencyName} title={item.title} subtitle={item.subtitle} printedDate={item.printedDate} />,
      };
    if (item.kind === 'title') {
      const title = <div className="report-section-title">{item.text}</div>;
      if (!item.lines?.length) return { kind: 'atomic', id: item.id, node: title };
      return {
        kind: 'atomic',
        id: item.id,
        node: (
          <div className="report-section">
            {title}
            {item.lines.map((text, i) => (
              <div key={i} className="report-section-line">
                {text}
              </div>
            ))}
          </div>
        ),
      };
    }
    return {
      kind: 'row-group',
      id: item.id,
      header: <ReportTableHead columns={item.columns} />,
      rows: item.rows.map((row) => ({ id: row.id, node: rowNode(item.columns, row) })),
      wrap: REPORT_TABLE,
    };
  });
}
