// The quotation pieces over the core's stores and a fake server: loading by ids, the line
// commands' counts and totals, work completion, the margin alert, the sidebar's focus
// requests and the panel's choice machine.
import { describe, expect, it, vi } from 'vitest';
import { useNodeCore } from '../../../tests/support/useNodeCore';
import { loadByIds } from '../../data/loading/loadByIds';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { INITIAL_PANEL_STATE, siteClientPanelStep } from '../clientPanels/utils/siteClientChoice';
import { cardAmount, cardDate, cardDuration, cardTime } from '../clientPanels/utils/cardText';
import { applyAddLinesFromQuotation, QUOTATION_RECALC_COMMAND, runLineCreatingCommand, runWorkCompletion } from './utils/quotationCommands';
import { lineEditorSectionsForType } from './utils/lineEditorSectionsForType';
import { marginAlertClass } from './utils/marginAlertClass';
import { payerChoices, payerPhone } from './utils/payerChoices';

const ctx = useNodeCore(['article', 'quotation', 'quotationLine', 'vat']);
const Q = '0190a000-0000-7000-8000-00000000a001';
const quotations = () => getStoreByName('quotation')!;
const fetches = (entity: string) => ctx.server.requests.filter((r) => r.path === `${entity}/fetch`);

describe('loadByIds', () => {
  it('asks nothing for no id, else one page of 500 on the distinct ids', async () => {
    ctx.server.table('article', [{ Id: 'a1', Label: 'Un' }, { Id: 'a2', Label: 'Deux' }, { Id: 'a3', Label: 'Trois' }]);
    expect(await loadByIds('article', [null, '', undefined])).toBeNull();
    expect(fetches('article')).toHaveLength(0);
    await loadByIds('article', ['a1', 'a2', 'a1', null]);
    expect(fetches('article')).toHaveLength(1);
    expect(fetches('article')[0]!.body).toMatchObject({ PageSize: 500, Page: 1, Filters: { Operator: 'AND', Conditions: [{ Rule: { Id: 'a1,a2' } }] } });
    expect(getStoreByName('article')!.getById('a2')?.Label).toBe('Deux');
    expect(getStoreByName('article')!.getById('a3')).toBeUndefined();
  });
});

describe('the line commands', () => {
  it('a command that creates no line recomputes no total', () => {
    quotations().addItemsToCache([{ Id: Q, SiteClientId: null, TotalAmountExcludingTax: 999.99 }]);
    expect(runLineCreatingCommand(quotations().getById(Q)!, 'quotation-add-contract-lines', { contractId: 'absent', withDevices: true })).toBe(0);
    expect(quotations().getById(Q)!.TotalAmountExcludingTax).toBe(999.99);
  });

  it('copying a quotation onto itself, or nothing, makes no line', () => {
    quotations().addItemsToCache([{ Id: Q }]);
    getStoreByName('quotationLine')!.addItemsToCache([{ Id: 'l1', QuotationId: Q, Type: 'P', Position: 'a0', Level: 0 }]);
    expect(applyAddLinesFromQuotation(quotations().getById(Q)!, Q, ['l1'])).toBe(0);
    expect(applyAddLinesFromQuotation(quotations().getById(Q)!, 'other', [])).toBe(0);
    expect(getStoreByName('quotationLine')!.getItems()).toHaveLength(1);
    expect(QUOTATION_RECALC_COMMAND).toBe('quotation-recalc-totals-recursive');
  });
});

describe('work completion', () => {
  it('a cancelled dialog changes nothing; all fields empty store four nulls, the date and then save once', async () => {
    quotations().addItemsToCache([{ Id: Q, SiteClientId: 'sc', AgencyId: 'ag', QualityControlDate: '2026-01-01', QualityControlObservation: 'Avant' }]);
    const save = vi.spyOn(quotations(), 'save').mockResolvedValue(undefined as never);
    await runWorkCompletion(quotations().getById(Q)!, async () => null);
    expect(quotations().getById(Q)!.QualityControlDate).toBe('2026-01-01');
    expect(save).not.toHaveBeenCalled();
    await runWorkCompletion(quotations().getById(Q)!, async () => ({ qualityControlDate: null, workReceiptDate: null, warrantyEndDate: null, observation: null }));
    const q = quotations().getById(Q)!;
    expect([q.QualityControlDate, q.WorkReceiptProtocol, q.WorkWarrantyEnd, q.QualityControlObservation]).toEqual([null, null, null, null]);
    expect(q.QualityControlEntry).toMatch(/^\d{4}-\d{2}-\d{2}/);
    expect(save.mock.calls).toEqual([[Q]]);
    save.mockRestore();
  });
});

describe('display rules and small helpers', () => {
  it.each([
    [15, 20, 'text-error font-bold'],
    [25, 20, ''],
    [null, 20, 'text-error font-bold'],
    [15, undefined, ''],
    [15, null, ''],
  ])('marginAlertClass(%s, %s) = "%s"', (rate, minimum, expected) => {
    expect(marginAlertClass(rate, minimum)).toBe(expected);
  });

  it('cards write dates, times and durations the same in every language, amounts in the interface language (French here)', () => {
    expect([cardDate('2026-12-17T14:30:00'), cardTime('2026-12-17T14:30:00'), cardAmount(1234.5), cardDuration('01:30:00'), cardDuration('90')]).toEqual([
      '17/12/2026',
      '14:30',
      '1\u202f234,50\u00a0€',
      '01:30',
      '90',
    ]);
    expect([cardDate(null), cardTime(null), cardAmount(null), cardDuration(null)]).toEqual(['—', '—', '—', '']);
  });

  it('a comment line has the comment and subtotal sections, a piece every priced one', () => {
    expect(lineEditorSectionsForType('C')).toEqual(['comment', 'subTotal']);
    expect(lineEditorSectionsForType(undefined)).toContain('flagsToOrder');
  });

  it('the panel keeps a chosen site when a client follows, and a revert drops the choice', () => {
    const site = siteClientPanelStep(INITIAL_PANEL_STATE, null, null, { kind: 'siteChosen', id: 's1' });
    expect(site.state).toEqual({ pending: { clientId: null, siteId: 's1', autoResolve: true }, mode: 'site' });
    const client = siteClientPanelStep(site.state, null, 's1', { kind: 'clientChosen', id: 'c1' });
    expect(client.state.pending).toEqual({ clientId: 'c1', siteId: 's1', autoResolve: true });
    const refused = siteClientPanelStep(site.state, null, 's1', { kind: 'clientChosen', id: 'c1', refused: true });
    expect([refused.state.pending, refused.clearHost, refused.warnRefusal]).toEqual([null, true, true]);
    expect(siteClientPanelStep(client.state, 'c1', 's1', { kind: 'reverted' }).state).toEqual(INITIAL_PANEL_STATE);
  });

  it.each([
    [{ MobilePhone: '06', HomePhone: '04', OfficePhone: '09' }, '06'],
    [{ MobilePhone: '', HomePhone: '04', OfficePhone: '09' }, '04'],
    [{ OfficePhone: '09' }, '09'],
    [{}, ''],
  ])('the payer\'s phone of %j is "%s"', (client, phone) => {
    expect(payerPhone(client)).toBe(phone);
  });

  it('the payers are the site\'s paying clients then the own client, each once; the own client even with none paying', () => {
    const links = [
      { ClientId: 'c2', PayingClientNumber: 1 },
      { ClientId: 'c3', PayingClientNumber: 0 },
      { ClientId: 'c1', PayingClientNumber: 2 },
      { ClientId: 'c4', PayingClientNumber: null },
    ];
    expect(payerChoices(links, 'c1')).toEqual(['c2', 'c1']);
    expect(payerChoices([{ ClientId: 'c3', PayingClientNumber: 0 }], 'c3')).toEqual(['c3']);
    expect(payerChoices([], null)).toEqual([]);
  });
});
