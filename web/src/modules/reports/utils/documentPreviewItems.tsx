// The print items of a built document: the core gives its blocks with typed values, the page
// formats them in the interface language and fills the agency's letterhead in.
import { ArticleLineRow } from '../../print/components/blocks/ArticleLineRow';
import { ArticleLinesTableHead } from '../../print/components/blocks/ArticleLinesTableHead';
import { CompactTotalsBlock } from '../../print/components/blocks/CompactTotalsBlock';
import { DevicesTable } from '../../print/components/blocks/DevicesTable';
import { DocumentHeader } from '../../print/components/blocks/DocumentHeader';
import { HistoryList } from '../../print/components/blocks/HistoryList';
import { FrameBlock } from '../../print/components/blocks/FrameBlock';
import { InfoLinesBlock } from '../../print/components/blocks/InfoLinesBlock';
import { KeyValueBlock } from '../../print/components/blocks/KeyValueBlock';
import { RichTextBlock } from '../../print/components/blocks/RichTextBlock';
import { RowBlock } from '../../print/components/blocks/RowBlock';
import { SignaturesBlock } from '../../print/components/blocks/SignaturesBlock';
import { TotalsBlock } from '../../print/components/blocks/TotalsBlock';
import type { ArticleLineRowData } from '../../print/utils/ArticleLineRowData';
import { escapeHtml } from '../../print/utils/escapeHtml';
import { formatMinutesHhmm } from '../../print/utils/formatMinutesHhmm';
import { formatReportRate } from '../../print/utils/formatReportRate';
import type { PreviewItem, PreviewRow } from '../../print/utils/PreviewItem';
import { formatMoney } from '../../../utils/formatMoney';
import type { DocumentLetterhead } from './DocumentLetterhead';
import { formatReportCell } from './formatReportCell';
import { makeLinesTable } from './makeLinesTable';
import type { DocumentFrameData as FrameData, DocumentInfoLine as InfoLine, DocumentItemData, DocumentLineRowData, DocumentPrintData, ReportCellData } from '../../../core/types/services';

type Parts = ReportCellData[];

export type { DocumentItemData, DocumentLineRowData, DocumentPrintData } from '../../../core/types/services';

const infoLines = (lines: InfoLine[]) => lines.map((l) => ({ kind: l.kind, text: l.parts ? partsText(l.parts) : l.text }));
const alignClass = (align: string) => (align ? `align-${align}` : undefined);

/** Typed values printed one after another. */
function partsText(parts: Parts): string {
  return parts.map((p) => formatReportCell(p) ?? '').join('');
}

function cellText(cell: ReportCellData | undefined): string {
  const v = formatReportCell(cell);
  return typeof v === 'string' ? v : '';
}

function lineRowData(row: DocumentLineRowData): ArticleLineRowData {
  let designation = row.designationHtml;
  if (row.eco !== undefined)
    designation += `<div class="eco-participation">Dont éco-participation unitaire : ${escapeHtml(formatMoney(row.eco))}</div>`;
  const quantity = cellText(row.cells.Quantity);
  return {
    id: row.id,
    rowClass: row.rowClass,
    designationHtml: designation,
    referenceDisplay: cellText(row.cells.Reference),
    quantityDisplay: quantity && row.unit ? `${quantity} ${row.unit}` : quantity,
    priceBrutDisplay: cellText(row.cells.PriceBrut),
    priceNetDisplay: cellText(row.cells.PriceNet),
    amountDisplay: cellText(row.cells.Amount),
    vatDisplay: cellText(row.cells.Vat),
  };
}

const LINES = makeLinesTable();

function Frame({ frame: f }: { frame: FrameData }) {
  return (
    <FrameBlock title={f.title || undefined} variant={f.variant}>
      {f.lines.length > 0 ? <InfoLinesBlock lines={infoLines(f.lines)} /> : null}
      {f.pairs ? <KeyValueBlock labelWidth={f.labelWidth} pairs={f.pairs.map((p) => ({ label: partsText(p.label), value: partsText(p.value) }))} /> : null}
      {f.html !== undefined ? <RichTextBlock html={f.html} /> : null}
      {f.emptyMm !== undefined ? <div style={{ height: `${f.emptyMm}mm` }} /> : null}
      {f.devices ? <DevicesTable rows={f.devices} observations={f.observations || undefined} /> : null}
      {f.history ? <HistoryList rows={f.history} /> : null}
      {f.compact ? (
        <CompactTotalsBlock
          htDisplay={formatMoney(f.compact.ht)}
          vatRate={f.compact.vatRate === undefined ? undefined : formatReportRate(f.compact.vatRate)}
          vatDisplay={formatMoney(f.compact.vat)}
          ttcDisplay={formatMoney(f.compact.ttc)}
        />
      ) : null}
    </FrameBlock>
  );
}

const COST_HEADINGS = ['Achat', 'Revient', 'Vente', 'Marge'];

/** The cost split of a quotation analysis: one row per kind of work, the total, then the labour time. */
function CostTable({ item }: { item: Extract<DocumentItemData, { kind: 'costTable' }> }) {
  return (
    <div className="block-disbursement">
      <div className="disbursement-title">{item.title}</div>
      <table className="lines">
        <colgroup>
          <col />
          {COST_HEADINGS.map((h) => (
            <col key={h} style={{ width: '24mm' }} />
          ))}
          <col style={{ width: '12mm' }} />
        </colgroup>
        <thead>
          <tr>
            <th>Catégorie</th>
            {COST_HEADINGS.map((h) => (
              <th key={h} className="align-right">
                {h}
              </th>
            ))}
            <th className="align-right">%</th>
          </tr>
        </thead>
        <tbody>
          {item.rows.map((r) => (
            <tr key={r.label} className={r.subtotal ? 'subtotal' : undefined}>
              <td>{r.label}</td>
              {[r.purchase, r.cost, r.sale, r.margin].map((v, i) => (
                <td key={i} className="align-right">
                  {formatMoney(v)}
                </td>
              ))}
              <td className="align-right">{formatReportRate(r.rate)}</td>
            </tr>
          ))}
        </tbody>
      </table>
      {item.timeMinutes !== undefined ? (
        <div className="disbursement-time">
          Temps total : <b>{formatMinutesHhmm(item.timeMinutes)}</b>
        </div>
      ) : null}
    </div>
  );
}
const DENSE_LINES = makeLinesTable('lines-dense');

function linesItem(item: Extract<DocumentItemData, { kind: 'lines' }>): PreviewItem {
  const rows = item.rows.map((r): PreviewRow => {
    const data = lineRowData(r);
    return {
      id: r.id,
      node: <ArticleLineRow row={data} visibleColumns={item.visibleColumns} />,
      forcePageBreak: r.forcePageBreak,
      trimAtBreak: r.trimAtBreak,
      renderChunk: r.chunkable
        ? (chunk, isFirst) => (
            <ArticleLineRow row={{ ...data, designationHtml: chunk.designationHtml }} visibleColumns={item.visibleColumns} isContinuation={!isFirst} />
          )
        : undefined,
    };
  });
  return {
    kind: 'row-group',
    id: item.id,
    header: <ArticleLinesTableHead visibleColumns={item.visibleColumns} moneyInHeader={item.dense} />,
    rows,
    wrap: item.dense ? DENSE_LINES : LINES,
  };
}

/** The preview's items of a document, its letterhead filled in; an end text only when the letterhead has one. */
export function documentPreviewItems(document: DocumentPrintData, letterhead: DocumentLetterhead): PreviewItem[] {
  const out: PreviewItem[] = [];
  for (const item of document.items) {
    switch (item.kind) {
      case 'header':
        out.push({
          kind: 'atomic',
          id: item.id,
          node: (
            <DocumentHeader
              logoUrl={item.showLogo ? letterhead.logoUrl : ''}
              headerLines={letterhead.headerLines}
              name={letterhead.name}
              address={letterhead.address}
              postalCode={letterhead.postalCode}
              city={letterhead.city}
              phone={letterhead.phone}
              email={letterhead.email}
              documentLabel={item.label}
              documentNumber={item.number}
              documentDate={item.date}
              isProForma={item.isProForma}
            />
          ),
        });
        break;
      case 'frames': {
        const frames = item.frames.map((f, i) => <Frame key={i} frame={f} />);
        out.push({ kind: 'atomic', id: item.id, node: frames.length === 1 && !item.row ? frames[0] : <RowBlock gap="md">{frames}</RowBlock> });
        break;
      }
      case 'infoLines':
        out.push({ kind: 'atomic', id: item.id, node: <InfoLinesBlock lines={infoLines(item.lines)} /> });
        break;
      case 'lines':
        out.push(linesItem(item));
        break;
      case 'totals':
        out.push({
          kind: 'atomic',
          id: item.id,
          node: <TotalsBlock rows={item.rows.map((r) => ({ label: partsText(r.label), value: partsText(r.value), emphasized: r.emphasized }))} />,
        });
        break;
      case 'compactTotals':
        out.push({
          kind: 'atomic',
          id: item.id,
          node: <CompactTotalsBlock htDisplay={formatMoney(item.ht)} vatDisplay={formatMoney(item.vat)} ttcDisplay={formatMoney(item.ttc)} />,
        });
        break;
      case 'keyValue':
        out.push({
          kind: 'atomic',
          id: item.id,
          node: (
            <FrameBlock title={item.title || undefined} variant={item.variant}>
              <KeyValueBlock labelWidth={item.labelWidth} pairs={item.pairs.map((p) => ({ label: partsText(p.label), value: partsText(p.value) }))} />
            </FrameBlock>
          ),
        });
        break;
      case 'costTable':
        out.push({ kind: 'atomic', id: item.id, node: <CostTable item={item} /> });
        break;
      case 'table': {
        const columns = item.columns;
        const head = (
          <thead>
            <tr>
              {columns.map((c) => (
                <th key={c.key} className={alignClass(c.align)} style={{ width: c.width }}>
                  {c.label}
                </th>
              ))}
            </tr>
          </thead>
        );
        // A table without rows still prints its head.
        if (item.rows.length === 0) {
          out.push({ kind: 'atomic', id: item.id, node: LINES(head, null) });
          break;
        }
        out.push({
          kind: 'row-group',
          id: item.id,
          header: head,
          rows: item.rows.map((r) => ({
            id: r.id,
            node: (
              <tr>
                {columns.map((c) => (
                  <td key={c.key} className={alignClass(c.align)}>
                    {partsText(r.cells[c.key] ?? [])}
                  </td>
                ))}
              </tr>
            ),
          })),
          wrap: LINES,
        });
        break;
      }
      case 'endText':
        if (letterhead.endTextHtml) out.push({ kind: 'atomic', id: item.id, node: <RichTextBlock html={letterhead.endTextHtml} className="block-footer-notes" /> });
        break;
      case 'signatures':
        out.push({ kind: 'atomic', id: item.id, node: <SignaturesBlock leftLabel={item.left} rightLabel={item.right} /> });
        break;
    }
  }
  return out;
}
