// The report catalogue on the page, the collation of the WebAssembly core against the
// browser's, the built report's cells and the line-focus store.
import i18next from 'i18next';
import { renderToStaticMarkup } from 'react-dom/server';
import { beforeAll, describe, expect, it } from 'vitest';
import { loadNodeCore } from '../../../tools/nodeCore.ts';
import { attachCore } from '../../core/callCore';
import type { WindowChannel, WindowPlatform } from '../windows/state/WindowPlatform';
import { createLineFocusStore } from './state/createLineFocusStore';
import type { TemplateModule } from './state/TemplateDescriptor';
import { allTemplates, getEntityTemplates, getSelectionTemplates } from './templates/catalogue/ALL_TEMPLATES';
import { collectReportModules } from './templates/catalogue/collectReportModules';
import { REPORT_MODULES } from './templates/catalogue/REPORT_MODULES';
import { formatReportCell } from './utils/formatReportCell';
import { hasVisibleRichText } from './utils/hasVisibleRichText';
import { reportPreviewItems } from './utils/reportPreviewItems';
import * as coreOps from '../../core/ops.generated';

beforeAll(async () => {
  attachCore(await loadNodeCore());
});

const module = (id: string): { TEMPLATE: TemplateModule } => ({ TEMPLATE: { id, icon: () => null, Component: () => null } });

describe('report modules', () => {
  it('takes the report directories in the order of their keys and skips the sketches', () => {
    const found = collectReportModules({
      '../quotation/index.ts': module('quotation'),
      '../_sample/index.ts': module('_sample'),
      '../quotation-list/index.ts': module('quotation-list'),
      '../nothing/index.ts': {},
      '../a/_draft/index.ts': module('draft'),
    });
    expect([...found.keys()]).toEqual(['quotation-list', 'quotation']);
  });

  it('never takes the "_sample" directory of the tree, which exports a TEMPLATE', () => {
    expect(REPORT_MODULES.has('_sample')).toBe(false);
    expect(REPORT_MODULES.has('client-account')).toBe(true);
    expect(allTemplates().some((t) => t.id.startsWith('_'))).toBe(false);
  });

  it('follows the core: 133 entries, each with its report directory', () => {
    const all = allTemplates();
    expect(all).toHaveLength(133);
    // Each entry takes its icon and template from its own directory.
    expect(all.filter((t) => t.Component !== REPORT_MODULES.get(t.id)?.Component).map((t) => t.id)).toEqual([]);
    expect(getEntityTemplates('quotation').map((t) => t.id)).toEqual(['quotation-analysis', 'quotation-dgd', 'quotation']);
    expect(getEntityTemplates('client')).toEqual([]);
    expect(getSelectionTemplates('client').map((t) => t.id)).toEqual([
      'client-account', 'client-intervention-history', 'client-list', 'client-sheet-history', 'client-sheet',
    ]);
  });
});

describe('collation of the WebAssembly core', () => {
  const fixture = [
    'ecole', 'Ecole', 'école', 'École', 'A2', 'A10', 'F9', 'F10', 'de la Tour', 'Delatour', 'delatour', '', ' x', 'cote',
    'côte', 'coté', 'côté', 'x-y', 'xy', 'a_b', 'a b', 'Œuvre', 'oeuvre', 'é', 'è', 'ê', 'ë', 'zèbre', 'Zebre', '10', '9',
  ];
  it('plain order is the French collation', () => {
    expect(coreOps.collateTexts(fixture)).toEqual([...fixture].sort(new Intl.Collator('fr').compare));
  });
  it('natural order is the French collation with numbers', () => {
    expect(coreOps.collateTexts(fixture, true)).toEqual([...fixture].sort(new Intl.Collator('fr', { numeric: true }).compare));
  });
});

describe('report cells', () => {
  it.each([
    [{ t: 'money', v: 120 }, '120,00 €'],
    [{ t: 'money', v: -50 }, '-50,00 €'],
    [{ t: 'money', v: 0 }, '0,00 €'],
    [{ t: 'date', v: '2026-03-31T10:00:00' }, '31/03/2026'],
    [{ t: 'date', v: '' }, ''],
    [{ t: 'minutes', v: 95 }, '01:35'],
    [{ t: 'text', v: 'Facture' }, 'Facture'],
    [{ t: 'vat', v: 5.5, p: 'TVA ' }, 'TVA 5,5 %'],
  ] as const)('%j prints %s', (cell, text) => {
    expect(String(formatReportCell(cell)).replace(/\s/g, ' ')).toBe(text);
  });
  it.each([
    ['fr', 'TVA 5,5 %'],
    ['en', 'TVA 5.5 %'],
    ['es', 'TVA 5,5 %'],
  ])('writes a VAT rate of the VAT reports in the interface language (%s: %s)', (language, text) => {
    const before = i18next.language;
    i18next.language = language;
    try {
      const row = reportPreviewItems({
        items: [{ kind: 'table', id: 't', columns: [{ key: 'rate', label: 'Taux' }], rows: [{ id: 'h', kind: 'header', label: 'TVA 5,5 %', labelCell: { t: 'vat', v: 5.5, p: 'TVA ' }, cells: {} }] }],
      })[0]!;
      expect(row.kind === 'row-group' && renderToStaticMarkup(<table><tbody>{row.rows[0]!.node}</tbody></table>).replace(/<[^>]+>/g, '').replace(/\s/g, ' ')).toBe(text);
      expect(String(formatReportCell({ t: 'vat', v: 5.5, p: 'TVA ' })).replace(/\s/g, ' ')).toBe(text);
    } finally {
      i18next.language = before;
    }
  });
  it('prints an entry list as label and value lines', () => {
    expect(formatReportCell({ t: 'entries', v: [{ label: 'Qté', value: { t: 'quantity', v: 0 } }, { value: { t: 'text', v: 'ligne' } }] })).toEqual([
      { label: 'Qté', value: '0,00' },
      { value: 'ligne' },
    ]);
  });
});

describe('line focus', () => {
  function platformPair(): [WindowPlatform, WindowPlatform] {
    const listeners: ((data: unknown) => void)[][] = [[], []];
    const make = (me: number): WindowPlatform =>
      ({
        channel: (): WindowChannel =>
          ({
            post: (data: unknown) => listeners[1 - me]!.forEach((l) => l(data)),
            listen: (l: (data: unknown) => void) => {
              listeners[me]!.push(l);
              return () => undefined;
            },
          }) as unknown as WindowChannel,
      }) as unknown as WindowPlatform;
    return [make(0), make(1)];
  }
  it('stamps a request, mirrors it to the other window and clears it there too', () => {
    const [a, b] = platformPair();
    const here = createLineFocusStore(a, () => 42);
    const there = createLineFocusStore(b, () => 7);
    here.getState().requestFocus({ entityType: 'quotation', entityId: 'q1', lineId: 'l1' });
    expect(there.getState().request).toEqual({ entityType: 'quotation', entityId: 'q1', lineId: 'l1', tick: 42 });
    there.getState().clear();
    expect(here.getState().request).toBeNull();
  });
});

describe('rich texts of the letterhead', () => {
  it.each([
    ['', false],
    ['<p></p>', false],
    ['<p>&nbsp;</p> &amp; ', false],
    ['<p>Conditions générales</p>', true],
    ['a', true],
  ])('%j shows something: %s', (html, visible) => {
    expect(hasVisibleRichText(html)).toBe(visible);
  });
});
