// The cell templates and the formatting by column type, as a French reader sees them; dates
// are read in two time zones, one west of UTC.
import type { ReactNode } from 'react';
import { renderToStaticMarkup } from 'react-dom/server';
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { attachCore } from '../../../core/callCore';
import type { EntityRecord } from '../../../core/coreTypes';
import { initKitTexts } from '../../../kit/testing/initKitTexts';
import { loadNodeCore } from '../../../../tools/nodeCore.ts';
import { CellResolver } from './CellResolver';
import { codeCellTemplate } from './codeCellTemplate';
import { colorDotCellTemplate } from './colorDotCellTemplate';
import { currencyCellTemplate } from './currencyCellTemplate';
import { dateCellTemplate } from './dateCellTemplate';
import { dateTimeCellTemplate } from './dateTimeCellTemplate';
import { dayTimeCellTemplate } from './dayTimeCellTemplate';
import { emailCellTemplate } from './emailCellTemplate';
import { entityPersonName } from '../../../kit/cards/entityPersonName';
import { hideOnCommentLine } from './hideOnCommentLine';
import { isZeroValue } from './isZeroValue';
import { lineAmountCellTemplate } from './lineAmountCellTemplate';
import { lineTypeCellTemplate } from './lineTypeCellTemplate';
import { percentCellTemplate } from './percentCellTemplate';
import { planningTypeCellTemplate } from './planningTypeCellTemplate';
import { bankDepositTypeCellTemplate } from './bankDepositTypeCellTemplate';
import { bottleQualityCellTemplate } from './bottleQualityCellTemplate';
import { paymentReceiptTypeCellTemplate } from './paymentReceiptTypeCellTemplate';
import { purchaseDiscountCellTemplate } from './purchaseDiscountCellTemplate';
import { quotationDepositCellTemplate } from './quotationDepositCellTemplate';
import { quotationDiscountCellTemplate } from './quotationDiscountCellTemplate';
import { quotationNameCellTemplate } from './quotationNameCellTemplate';
import { reservedStockCellTemplate } from './reservedStockCellTemplate';
import { saleMarginCellTemplate } from './saleMarginCellTemplate';
import { supplierOrderStatusCellTemplate } from './supplierOrderStatusCellTemplate';
import { timeCellTemplate } from './timeCellTemplate';
import { unnamedFallbackCellTemplate } from './unnamedFallbackCellTemplate';
import type { CellTemplate } from './CellTemplate';
import * as coreOps from '../../../core/ops.generated';

beforeAll(async () => {
  await initKitTexts();
  attachCore(await loadNodeCore());
});

const zone = process.env.TZ;
afterEach(() => {
  process.env.TZ = zone;
});

/** The text a reader sees, with the narrow and plain no-break spaces of Intl as blanks. */
function text(node: ReactNode): string {
  return renderToStaticMarkup(<>{node}</>)
    .replace(/<[^>]*>/g, '')
    .replace(/&lt;/g, '<')
    .replace(/&gt;/g, '>')
    .replace(/&quot;/g, '"')
    .replace(/&#x27;/g, "'")
    .replace(/&amp;/g, '&')
    .replace(/[\u202F\u00A0]/g, ' ');
}
function markup(node: ReactNode): string {
  return renderToStaticMarkup(<>{node}</>);
}
const show = (template: CellTemplate, value: unknown, record: Record<string, unknown> = {}) => text(template(value, record));

const resolver = new CellResolver({ relationChains: {} });

describe('formatting by column type', () => {
  it.each([
    ['currency', 1234.5, '1 234,50 €'],
    ['currency', 'abc', undefined],
    ['boolean', true, 'Oui'],
    ['boolean', false, 'Non'],
    ['boolean', null, undefined],
    ['number', 1234.5, '1 234,5'],
    ['number', 'x', undefined],
    ['text', 12, '12'],
    ['date', 'nonsense', undefined],
  ])('%s of %j gives %j', (type, value, shown) => {
    const out = resolver.formatValue(value, type);
    expect(out === undefined ? undefined : out.replace(/[\u202F\u00A0]/g, ' ')).toBe(shown);
  });

  it.each(['Europe/Paris', 'America/Martinique', 'Pacific/Tahiti'])('a date-only text keeps its calendar day in %s', (tz) => {
    process.env.TZ = tz;
    expect(resolver.formatValue('2024-03-05', 'date')).toBe('05/03/2024');
    expect(show(dateCellTemplate, '2024-03-05')).toBe('05/03/2024');
    expect(show(dateTimeCellTemplate, '2024-03-05T08:30:00')).toBe('05/03/2024 08:30');
  });
});

describe('the cell templates', () => {
  it.each<[string, CellTemplate, unknown, string]>([
    ['percent of 20', percentCellTemplate, 20, '20 %'],
    ['percent of 12.345', percentCellTemplate, 12.345, '12,35 %'],
    ['percent of a text that is no number', percentCellTemplate, 'abc', '0 %'],
    ['currency of an empty amount', currencyCellTemplate, null, '0,00 €'],
    ['date, empty', dateCellTemplate, null, 'Non définie'],
    ['date already written in French', dateCellTemplate, '05/03/2024', '05/03/2024'],
    ['date that is none', dateCellTemplate, 'abc', 'Invalid Date: abc'],
    ['date-time, empty', dateTimeCellTemplate, '', 'Non definie'],
    ['date-time that is none', dateTimeCellTemplate, 'abc', 'Invalid: abc'],
    ['time with seconds', timeCellTemplate, '08:30:00', '08:30'],
    ['time written otherwise', timeCellTemplate, '8h30', '8h30'],
    ['time, empty', timeCellTemplate, '', '-'],
    ['e-mail, empty', emailCellTemplate, null, '-'],
    ['code, empty', codeCellTemplate, '', '-'],
    ['unnamed, empty', unnamedFallbackCellTemplate, '', 'Sans nom'],
    ['unnamed, missing', unnamedFallbackCellTemplate, undefined, 'Sans nom'],
    ['planning type in lower case', planningTypeCellTemplate, 'r', 'Entretiens au nombre de RDV'],
    ['planning type outside the table', planningTypeCellTemplate, 'zz', 'zz'],
    ['part of day', dayTimeCellTemplate, 1, 'Après-midi'],
    ['part of day that is no number', dayTimeCellTemplate, '1', '-'],
    ['receipt type', paymentReceiptTypeCellTemplate, 'V', 'Virement'],
    ['receipt type outside the table', paymentReceiptTypeCellTemplate, 'X', 'X'],
    ['receipt without type', paymentReceiptTypeCellTemplate, null, '—'],
    ['deposit type', bankDepositTypeCellTemplate, 'C', 'Chèques'],
    ['deposit without type', bankDepositTypeCellTemplate, '', ''],
    ['bottle quality outside the table', bottleQualityCellTemplate, 'X', 'X'],
    ['line type in lower case', lineTypeCellTemplate, 'p', 'Pièce'],
    ['line type outside the table', lineTypeCellTemplate, 'Z', 'Z'],
    ['line without type', lineTypeCellTemplate, '', '-'],
  ])('%s', (_name, template, value, shown) => {
    expect(show(template, value)).toBe(shown);
  });

  it('draws a colour dot of the stored RGB integer, and nothing for none', () => {
    expect(markup(colorDotCellTemplate(16711680, {}))).toContain('data-color="#ff0000"');
    expect(markup(colorDotCellTemplate(0, {}))).toContain('data-color="#000000"');
    expect(markup(colorDotCellTemplate(null, {}))).toBe('');
  });

  it('links an e-mail address', () => {
    expect(markup(emailCellTemplate('a@b.fr', {}))).toContain('href="mailto:a@b.fr"');
  });

  it('hides comment-line figures, and shows a comment line total only when it is not zero', () => {
    const quantity = hideOnCommentLine();
    expect(show(quantity, 3, { Type: 'c' })).toBe('');
    expect(show(quantity, 0, { Type: 'P' })).toBe('0');
    expect(show(quantity, 'x', { Type: 'P' })).toBe('');
    expect(show(hideOnCommentLine(percentCellTemplate), 5, { Type: 'P' })).toBe('5 %');
    expect(show(lineAmountCellTemplate, 0, { Type: 'C' })).toBe('');
    expect(show(lineAmountCellTemplate, 120, { Type: 'C' })).toBe('120,00 €');
    expect(show(lineAmountCellTemplate, 0, { Type: 'P' })).toBe('0,00 €');
    expect([0, '0', '', null, undefined, 'x'].map(isZeroValue)).toEqual([true, true, true, true, true, true]);
    expect(isZeroValue(0.5)).toBe(false);
  });

  it('rates the sale margin on the cost in a badge', () => {
    expect(show(saleMarginCellTemplate, 130, { SaleUnitPrice: 130, CostPrice: 100 })).toBe('130,00 €30,0 %');
    expect(markup(saleMarginCellTemplate(130, { SaleUnitPrice: 130, CostPrice: 100 }))).toContain('data-tone="success"');
    expect(show(saleMarginCellTemplate, 130, { SaleUnitPrice: 130 })).toBe('130,00 €');
    expect(markup(saleMarginCellTemplate(0, { SaleUnitPrice: 0, CostPrice: 100 }))).toContain('data-tone="error"');
  });

  it('shows the purchase discount on the public price only below it', () => {
    expect(show(purchaseDiscountCellTemplate, 80, { PublicPrice: 100 })).toBe('80,00 €-20%');
    expect(show(purchaseDiscountCellTemplate, 100, { PublicPrice: 100 })).toBe('100,00 €');
  });

  it('warns of a reservation above what is available', () => {
    expect(markup(reservedStockCellTemplate(6, { Reserved: 6, Available: 4 }))).toContain('title="Reserve superieur au disponible"');
    expect(show(reservedStockCellTemplate, 0, { Reserved: 0, Available: 4 })).toBe('-');
  });

  it('shows a quotation\'s name, deposit and discount', () => {
    expect(show(quotationNameCellTemplate, '', {})).toBe('Sans titre');
    expect(show(quotationDepositCellTemplate, 0, { RequestedDeposit: 0 })).toBe('Aucun');
    expect(show(quotationDepositCellTemplate, 200, { RequestedDeposit: 500 })).toBe('200,00 €Attendu: 500€');
    expect(show(quotationDiscountCellTemplate, 5, { DiscountAmount: 12.5 })).toBe('5.0%-12.50€');
    expect(show(quotationDiscountCellTemplate, 0, {})).toBe('Aucune');
  });

  it('marks a closed, then a partly received supplier order', () => {
    expect(markup(supplierOrderStatusCellTemplate(null, { Closed: true, Partial: true }))).toContain('text-success');
    expect(markup(supplierOrderStatusCellTemplate(null, { Closed: false, Partial: true }))).toContain('text-info');
    expect(markup(supplierOrderStatusCellTemplate(null, {}))).toBe('');
  });

  it.each([
    [{ Name: 'SARL Dupont' }, { LastName: 'Martin', FirstName: 'Paul' }, 'SARL Dupont'],
    [{ Name: '' }, { LastName: 'Martin', FirstName: '' }, 'Martin'],
    [null, { LastName: 'Martin', FirstName: 'Paul' }, 'Martin Paul'],
    [null, null, ''],
  ])('names a client from its legal entity, else its physical entity', (legal, physical, name) => {
    expect(entityPersonName(legal, physical)).toBe(name);
  });

  it('answers as the core for each set of texts, asked again or changed, with no answer reused for other texts', () => {
    const cases: [EntityRecord | null, EntityRecord | null, string][] = [
      [{ Name: '  SARL Dupont ' }, null, 'SARL Dupont'],
      [{ Name: null }, { LastName: 'Martin', FirstName: 'Paul' }, 'Martin Paul'],
      [null, { LastName: 'Martin', FirstName: 'Paul' }, 'Martin Paul'],
      [null, { LastName: 'Martin Paul', FirstName: '' }, 'Martin Paul'],
      [null, { LastName: 'Martin', FirstName: null }, 'Martin'],
      [null, { LastName: 'Martin', FirstName: '' }, 'Martin'],
      [{ Name: '' }, { LastName: 'Durand', FirstName: 'Léa' }, 'Durand Léa'],
      [{ Name: 'Dupont' }, { LastName: 'Durand', FirstName: 'Léa' }, 'Dupont'],
      [{}, {}, ''],
      [null, null, ''],
    ];
    for (let round = 0; round < 2; round++)
      for (const [legal, physical, name] of cases) {
        expect(entityPersonName(legal, physical), JSON.stringify([legal, physical])).toBe(name);
        expect(entityPersonName(legal, physical)).toBe(coreOps.entityPersonName(legal && { Name: legal.Name ?? null }, physical && { LastName: physical.LastName ?? null, FirstName: physical.FirstName ?? null }));
      }
  });
});
