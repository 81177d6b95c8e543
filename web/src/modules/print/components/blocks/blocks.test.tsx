import { renderToStaticMarkup } from 'react-dom/server';
import { describe, expect, it } from 'vitest';
import { pageFooterOf } from '../../hooks/usePageFooter';
import type { ReportColumn } from '../../utils/ReportColumn';
import { ArticleLinesTableHead } from './ArticleLinesTableHead';
import { DocumentHeader } from './DocumentHeader';
import { ReportCell } from './ReportCell';
import { TotalsRow } from './TotalsRow';

const text = (html: string) => html.replace(/<!-- -->/g, '');
const cells = (html: string) => [...html.matchAll(/<td[^>]*>(.*?)<\/td>/g)].map((m) => m[1]);
const heads = (html: string) => [...text(html).matchAll(/<th(?: [^>]*)?>(.*?)<\/th>/g)].map((m) => m[1]);

describe('print blocks', () => {
  const client: ReportColumn = { key: 'client', label: 'Client' };
  const count: ReportColumn = { key: 'count', label: 'Nb', widthMm: 16, align: 'right' };
  const amount: ReportColumn = { key: 'amount', label: 'Montant', widthMm: 20, align: 'right' };

  it.each<[string, ReportColumn[], Record<string, string>, string[]]>([
    ['the label in the first free column without a width', [client, count, amount], { count: '3', amount: '12,00' }, ['Total', '3', '12,00']],
    ['the label after a totalled column', [count, client, amount], { count: '3', amount: '12,00' }, ['3', 'Total', '12,00']],
    ['every free column has a width: the first free one', [count, amount], { amount: '12,00' }, ['Total', '12,00']],
    ['every column totalled: no label', [count, amount], { count: '3', amount: '12,00' }, ['3', '12,00']],
  ])('TotalsRow: %s', (_name, columns, totals, expected) => {
    const html = renderToStaticMarkup(
      <table>
        <tbody>
          <TotalsRow columns={columns} totals={totals} label="Total" />
        </tbody>
      </table>,
    );
    expect(cells(html)).toEqual(expected);
    expect(html).toContain('class="report-group-total"');
  });

  it.each<[string, string, string[]]>([
    ['an amount', '1\u202f870,00\u00a0€', ['report-amount:1\u202f870,00\u00a0€']],
    ['a negative amount after a text', 'Avoir -12,50 €', ['report-amount:-12,50 €']],
    ['a date and an amount', '31/01/2026 100,00 €', ['report-date:31/01/2026', 'report-amount:100,00 €']],
    ['a quantity alone', '27,00', []],
  ])('ReportCell keeps on one line %s', (_name, value, expected) => {
    const html = renderToStaticMarkup(<ReportCell value={value} />);
    expect([...html.matchAll(/<span class="(report-[a-z]+)">(.*?)<\/span>/g)].map((m) => `${m[1]}:${m[2]}`)).toEqual(expected);
  });

  it.each<[string, string[], boolean, string[]]>([
    ['net price alone', ['PriceNet'], false, ['Désignation', 'P.U.']],
    ['net price alone, money in the head', ['PriceNet', 'Amount'], true, ['Désignation', 'P.U. (€)', 'Montant (€)']],
    ['both prices, in print order', ['Vat', 'PriceNet', 'Reference', 'PriceBrut', 'Quantity'], false, ['Réf.', 'Désignation', 'Qté', 'PU brut', 'PU net', 'TVA']],
  ])('ArticleLinesTableHead: %s', (_name, visible, money, expected) => {
    const html = renderToStaticMarkup(
      <table>
        <ArticleLinesTableHead visibleColumns={visible} moneyInHeader={money} data-pp-group-header="g" />
      </table>,
    );
    expect(heads(html)).toEqual(expected);
    expect(html).toContain('<thead data-pp-group-header="g">');
  });

  it.each<[string, Parameters<typeof DocumentHeader>[0], string[], string[]]>([
    [
      'header lines replace the agency fields',
      { headerLines: [{ text: 'ACME Chauffage' }, { text: '12 rue Haute' }], name: 'Ignoré', city: 'Lyon', phone: '0102', documentLabel: 'Facture' },
      ['<div class="name">ACME Chauffage</div><div>12 rue Haute</div>'],
      ['Ignoré', 'Lyon', '0102'],
    ],
    ['a phone without e-mail', { name: 'ACME', phone: '01 02 03', documentLabel: 'Devis' }, ['<div>01 02 03</div>'], [' · ']],
    ['phone and e-mail', { name: 'ACME', phone: '01', email: 'a@b.fr', documentLabel: 'Devis' }, ['<div>01 · a@b.fr</div>'], []],
    [
      'a logo: banner and document box, no agency part',
      { logoUrl: 'data:image/png;base64,AA', name: 'ACME', documentLabel: 'Devis', documentNumber: 'D-1', documentDate: '2026-03-05', isProForma: true },
      ['class="block-header header-banner"', '<img class="banner"', 'N° D-1', 'Émis le <b>05/03/2026</b>', 'Pro forma'],
      ['class="agency"', 'ACME'],
    ],
  ])('DocumentHeader: %s', (_name, props, present, absent) => {
    const html = text(renderToStaticMarkup(<DocumentHeader {...props} />));
    for (const part of present) expect(html).toContain(part);
    for (const part of absent) expect(html).not.toContain(part);
  });

  it.each<[string, { footerHtml?: string; footerUrl?: string }, boolean, boolean]>([
    ['an image with the flag off and no text', { footerUrl: 'data:image/png;base64,AA' }, false, false],
    ['an image with the flag on', { footerUrl: 'data:image/png;base64,AA' }, true, true],
    ['nothing at all', {}, true, false],
  ])('page footer: %s', (_name, letterhead, showImage, shown) => {
    expect(pageFooterOf(letterhead, showImage) !== null).toBe(shown);
  });
});
