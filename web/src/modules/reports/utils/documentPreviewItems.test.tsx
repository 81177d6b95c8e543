// A built document on the page: typed values written in French, the quantity's unit and the
// eco-participation under the designation, the dense table's headings, the letterhead filled
// in and an end text only when the agency has one.
import '../../../kit/testing/withDom';
import { isValidElement, type ReactNode } from 'react';
import { renderToStaticMarkup } from 'react-dom/server';
import { describe, expect, it } from 'vitest';
import { useNodeCore } from '../../../../tests/support/useNodeCore';
import type { PreviewItem } from '../../print/utils/PreviewItem';
import { EMPTY_LETTERHEAD } from './DocumentLetterhead';
import { type DocumentPrintData, documentPreviewItems } from './documentPreviewItems';

useNodeCore([]);

const plain = (html: string) => html.replace(/<!-- -->/g, '').replace(/&nbsp;/g, ' ').replace(/[\u202f\u00a0]/g, ' ');

function markup(item: PreviewItem): string {
  if (item.kind === 'atomic') return plain(renderToStaticMarkup(item.node as ReactNode));
  const wrap = item.wrap ?? ((h: ReactNode, r: ReactNode) => [h, r]);
  return plain(renderToStaticMarkup(<>{wrap(item.header, item.rows.map((r) => (isValidElement(r.node) ? { ...r.node, key: r.id } : r.node)))}</>));
}

const DOCUMENT: DocumentPrintData = {
  found: true,
  agencyId: 'ag1',
  items: [
    { kind: 'header', id: 'header', label: 'Facture', number: 'F-1', date: '2026-03-05', isProForma: false, showLogo: true },
    {
      kind: 'lines',
      id: 'lines',
      visibleColumns: ['Reference', 'Designation', 'Quantity', 'PriceBrut', 'PriceNet', 'Amount', 'Vat'],
      dense: true,
      rows: [
        {
          id: 'l1',
          rowClass: '',
          designationHtml: '<p>Granulés</p>',
          eco: 0.5,
          unit: 'g',
          cells: { Quantity: { t: 'quantity', v: 10 }, PriceNet: { t: 'quantity', v: 12.5 }, Amount: { t: 'quantity', v: 125 }, Vat: { t: 'vat', v: 5.5 } },
          chunkable: true,
        },
        { id: 'sp', rowClass: 'comment spacer', designationHtml: '', cells: {}, trimAtBreak: true },
      ],
    },
    {
      kind: 'totals',
      id: 'totals',
      rows: [
        { label: [{ t: 'text', v: 'TVA ' }, { t: 'rate', v: 5.5 }, { t: 'text', v: ' sur ' }, { t: 'money', v: 10 }], value: [{ t: 'money', v: 0.55 }], emphasized: false },
        { label: [{ t: 'text', v: 'Acompte déjà facturé' }], value: [{ t: 'text', v: '\u2212 ' }, { t: 'money', v: 20 }], emphasized: true },
      ],
    },
    { kind: 'endText', id: 'end-text' },
  ],
};

describe('document print items', () => {
  it('writes the values in French, the unit after the quantity and the eco-participation under the designation', () => {
    const [, lines, totals] = documentPreviewItems(DOCUMENT, EMPTY_LETTERHEAD);
    const html = markup(lines!);
    expect(html).toContain('<table class="lines lines-dense">');
    expect(html).toContain('PU net (€)');
    expect(html).toContain('data-line-id="l1"');
    expect(html).toContain('10,00 g');
    expect(html).toContain('Dont éco-participation unitaire : 0,50 €');
    expect(html).toContain('>125,00<');
    expect(html).toContain('5,5 %');
    const rows = lines!.kind === 'row-group' ? lines!.rows : [];
    expect(rows.map((r) => [r.id, Boolean(r.renderChunk), r.trimAtBreak ?? false])).toEqual([
      ['l1', true, false],
      ['sp', false, true],
    ]);
    const t = markup(totals!);
    expect(t).toContain('TVA 5,50 % sur 10,00 €');
    expect(t).toContain('\u2212 20,00 €');
  });

  it('prints the head of a statement without invoices, and its invoices as rows under it', () => {
    const table = (rows: { id: string; cells: Record<string, { t: 'text'; v: string }[]> }[]): DocumentPrintData => ({
      found: true,
      agencyId: null,
      items: [{ kind: 'table', id: 'invoices', columns: [{ key: 'number', label: 'N°', width: '16%', align: '' }], rows }],
    });
    const [empty] = documentPreviewItems(table([]), EMPTY_LETTERHEAD);
    expect(empty!.kind).toBe('atomic');
    expect(markup(empty!)).toContain('<th style="width:16%">N°</th>');
    const [full] = documentPreviewItems(table([{ id: 'i1', cells: { number: [{ t: 'text', v: 'F-1' }] } }]), EMPTY_LETTERHEAD);
    expect(full!.kind).toBe('row-group');
    expect(markup(full!)).toContain('<td>F-1</td>');
  });

  it.each<[string, string, boolean, string[], string[]]>([
    ['an agency with an end text and a logo: the banner instead of the agency', '<p>Merci</p>', true, ['Merci', 'class="banner"'], ['class="agency"']],
    ['no end text, no image wanted', '', false, ['class="agency"', 'ACME'], ['block-footer-notes', 'class="banner"']],
  ])('fills the letterhead in: %s', (_name, endTextHtml, showLogo, present, absent) => {
    const document = { ...DOCUMENT, items: DOCUMENT.items.map((i) => (i.kind === 'header' ? { ...i, showLogo } : i)) };
    const items = documentPreviewItems(document, { ...EMPTY_LETTERHEAD, name: 'ACME', logoUrl: 'data:image/png;base64,AA', endTextHtml });
    const html = items.map(markup).join('\n');
    for (const p of present) expect(html).toContain(p);
    for (const a of absent) expect(html).not.toContain(a);
    expect(items.some((i) => i.id === 'end-text')).toBe(endTextHtml !== '');
  });
});
