// The "Calculs" tab over the core's stores: the summary of the lines the page holds, its
// alerts against the minimum margin rate, the groups, and the recalculation form's
// interlocks and its refusal on a customer order.
import '../../../kit/testing/withDom';
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { useNodeCore } from '../../../../tests/support/useNodeCore';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { initKitTexts } from '../../../kit/testing/initKitTexts';
import { DEFAULT_RECOMPUTE_OPTIONS, type RecomputeOptions } from '../utils/quotationCommands';
import { QuotationCalculationsTab } from './QuotationCalculationsTab';
import { nextRecalcOptions } from './QuotationRecalcSection';

useNodeCore(['quotation', 'quotationLine', 'parameter', 'vat', 'article']);
beforeAll(() => initKitTexts());

let root: Root | undefined;
afterEach(() => {
  act(() => root?.unmount());
  document.body.innerHTML = '';
  root = undefined;
});
function mount(quotationId: string): HTMLElement {
  const host = document.createElement('div');
  document.body.appendChild(host);
  root = createRoot(host);
  act(() => root!.render(<QuotationCalculationsTab quotationId={quotationId} />));
  return host;
}
const text = (el: Element | null | undefined) => (el?.textContent ?? '').replace(/\s/g, ' ');
let n = 0;
function quotation(values: Record<string, unknown> = {}): string {
  const id = `0190a000-0000-7000-8000-${String(++n).padStart(12, '0')}`;
  getStoreByName('quotation')!.addItemToCache({ Id: id, QuotationNumber: `D-${n}`, CustomerOrder: false, ...values });
  return id;
}
const line = (quotationId: string, values: Record<string, unknown>) =>
  getStoreByName('quotationLine')!.addItemToCache({ QuotationId: quotationId, Quantity: 1, Discount: 0, NoTotal: false, Level: 0, ParentId: null, ...values });
function setMinimum(value: string | null) {
  const store = getStoreByName('parameter')!;
  const found = store.getItems().find((p) => p.Name === 'minimumQuoteMarginRate');
  if (found) store.updateItemLocally(String(found.Id), { Value: value ?? '' });
  else if (value !== null) store.addItemToCache({ Id: '0190a000-0000-7000-8000-00000000f001', Name: 'minimumQuoteMarginRate', Value: value, Type: 'decimal' });
}

describe('the totals and the groups', () => {
  it('a quotation without lines shows 0,00 € everywhere, 0,00 % and 00:00', () => {
    const view = mount(quotation());
    const totals = view.querySelector('[data-calculations-totals]')!;
    const cell = (row: string, field: string) => totals.querySelector(`td[data-item-id="${row}"][data-field="${field}"]`);
    const money = ['pieces', 'total'].flatMap((row) => ['A', 'B', 'C'].map((field) => text(cell(row, field))));
    expect(money).toHaveLength(6);
    expect(new Set(money)).toEqual(new Set(['0,00 €']));
    expect(text(totals.querySelector('[data-total-margin-rate]'))).toBe('0,00 %');
    expect(text(cell('time', 'A'))).toBe('00:00');
    expect(view.querySelectorAll('[data-group-row]')).toHaveLength(1);
    expect(text(view.querySelector('[data-group-label]'))).toBe('- Hors Groupe -');
  });

  it('with a minimum of 20 a margin rate of 19.99 % is flagged and 20 % is not; with no minimum nothing is', () => {
    const cases: [string | null, number, boolean][] = [
      ['20', 119.99, true],
      ['20', 120, false],
      [null, 100, false],
    ];
    for (const [minimum, pv, flagged] of cases) {
      setMinimum(minimum);
      const q = quotation();
      line(q, { Id: `${q}-l`, Type: 'P', Position: 'a0', PurchasePrice: 100, CostPrice: 100, SalePrice: pv, NetPrice: pv, Amount: pv });
      const view = mount(q);
      for (const cell of [view.querySelector('[data-total-margin-rate]')!, view.querySelector('[data-group-margin-rate]')!])
        expect(cell.className.includes('text-error'), `${minimum} ${pv}`).toBe(flagged);
      act(() => root?.unmount());
    }
    setMinimum(null);
  });

  it('a childless root line is "- Hors Groupe -", a line with children heads a group, a composite inside it forms none', () => {
    const q = quotation();
    const priced = { Type: 'P', PurchasePrice: 10, CostPrice: 10, SalePrice: 20, NetPrice: 20, Amount: 20 };
    line(q, { Id: `${q}-alone`, Position: 'a0', ...priced });
    line(q, { Id: `${q}-group`, Position: 'a1', Type: 'C', Label: 'Salle de bains' });
    line(q, { Id: `${q}-composite`, Position: 'a0', ParentId: `${q}-group`, Level: 1, Type: 'O', Label: 'Kit', Amount: 40 });
    line(q, { Id: `${q}-member`, Position: 'a0', ParentId: `${q}-composite`, Level: 2, ...priced });
    line(q, { Id: `${q}-member2`, Position: 'a1', ParentId: `${q}-composite`, Level: 2, ...priced });
    const view = mount(q);
    expect([...view.querySelectorAll('[data-group-label]')].map(text)).toEqual(['- Hors Groupe -', 'Salle de bains']);
    // Unfolding every group shows each one's pieces, labour and travel.
    const toggle = () => view.querySelector<HTMLButtonElement>('[data-action-id="toggleAllGroups"] button')!;
    expect(toggle().title).toBe('Tout déplier');
    act(() => toggle().click());
    expect(view.querySelectorAll('[data-group-detail]')).toHaveLength(6);
    expect(toggle().title).toBe('Tout replier');
    expect(text(view.querySelector(`td[data-item-id="${q}-group"][data-field="PV"]`))).toBe('40,00 €');
  });
});

describe('the recalculation form', () => {
  it('keeps its interlocks: cost refresh off clears "Au prix d\'achat", one "only" box clears the other, an unreadable mode is 0', () => {
    const on = (o: Partial<RecomputeOptions>) => ({ ...DEFAULT_RECOMPUTE_OPTIONS, ...o });
    const cases: [Partial<RecomputeOptions>, keyof RecomputeOptions, unknown, Partial<RecomputeOptions>][] = [
      [{ refreshCostPrice: true, atPurchasePrice: true }, 'refreshCostPrice', false, { refreshCostPrice: false, atPurchasePrice: false }],
      [{ refreshCostPrice: true, atPurchasePrice: false }, 'atPurchasePrice', true, { refreshCostPrice: true, atPurchasePrice: true }],
      [{ piecesOnly: true }, 'labourTravelOnly', true, { piecesOnly: false, labourTravelOnly: true }],
      [{ labourTravelOnly: true }, 'piecesOnly', true, { piecesOnly: true, labourTravelOnly: false }],
      [{ pvMode: 5, marginPiecesRate: 30 }, 'pvMode', '4', { pvMode: 4, marginPiecesRate: 30 }],
      [{ pvMode: 3 }, 'pvMode', 'abc', { pvMode: 0 }],
    ];
    for (const [from, field, value, expected] of cases) expect(nextRecalcOptions(on(from), field, value), `${field}=${String(value)}`).toEqual(on(expected));
  });

  it('mode 5 shows four rate fields and mode 4 none; a customer order shows the note and disables the form', () => {
    const view = mount(quotation());
    const select = view.querySelector<HTMLSelectElement>('[data-recalc-option="pvMode"] select')!;
    const choose = (value: string) =>
      act(() => {
        const setter = Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, 'value')!.set!;
        setter.call(select, value);
        select.dispatchEvent(new Event('change', { bubbles: true }));
      });
    const rateFields = () => [...view.querySelectorAll('[data-recalc-option$="Rate"]')].map((e) => e.getAttribute('data-recalc-option'));
    choose('5');
    expect(rateFields()).toEqual(['marginPiecesRate', 'marginLabourRate', 'overheadPiecesRate', 'overheadLabourRate']);
    choose('3');
    expect(rateFields()).toEqual(['marginPiecesRate', 'marginLabourRate']);
    choose('4');
    expect(rateFields()).toEqual([]);
    expect(view.querySelector('[data-recalc-customer-order]')).toBeNull();
    act(() => root?.unmount());

    const ordered = mount(quotation({ CustomerOrder: true }));
    expect(text(ordered.querySelector('[data-recalc-customer-order]'))).toBe('Recalcul indisponible : le devis est passé en commande client.');
    const controls = [...ordered.querySelectorAll<HTMLInputElement | HTMLSelectElement | HTMLButtonElement>('[data-calculations-recalc] input, [data-calculations-recalc] select, [data-calculations-recalc] button')];
    expect(controls.length).toBeGreaterThan(5);
    expect(controls.filter((c) => !c.disabled)).toEqual([]);
  });
});
