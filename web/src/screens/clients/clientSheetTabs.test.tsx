// The contracts table of a site (its links' contracts only, no address column), the documents
// of given links, the duplicated devices' numbers and placements, and the actions that do
// nothing without what they need.
import '../../kit/testing/withDom';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { useNodeCore } from '../../../tests/support/useNodeCore';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { advanceAndSettle } from '../../kit/search/testing/advanceAndSettle';
import { mountForTest } from '../../kit/search/testing/mountForTest';
import { initKitTexts } from '../../kit/testing/initKitTexts';
import { useTabsStore } from '../../modules/tabs/state/useTabsStore';
import { act } from 'react';
import { AddClientDeviceModal } from './AddClientDeviceModal';
import { applyAnomalyModel } from './applyAnomalyModel';
import { ClientHistoryView } from './ClientHistoryView';
import { ContractCancellationModal } from './ContractCancellationModal';
import { ClientDocumentsSection } from './ClientDocumentsSection';
import { ContractsTable } from './ContractsTable';
import { duplicateDevices } from './duplicateDevices';
import { openContractInvoice } from './openContractInvoice';
import * as coreOps from '../../modules/clientPanels/coreOps';
import { layOutTableGrid } from '../../kit/testing/layOutTableGrid';

const ctx = useNodeCore(['contract', 'siteClient', 'device', 'siteDevice', 'anomaly', 'clientDocument', 'site', 'paymentReceipt', 'invoice']);
beforeAll(() => initKitTexts());
// The DOM here does no layout: the grid is given 600 pixels and each row 36, as Chromium lays them out.
beforeAll(() => layOutTableGrid(800, 600));
const { mount } = mountForTest();
const id = (n: number) => `0190a000-0000-7000-8000-${String(n).padStart(12, '0')}`;
const EMPTY_PAGE = { status: 200, body: { Page: 1, PageSize: 50, TotalItems: 0, TotalPages: 0, Data: [] } };

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
  ctx.server.on((r) => (r.path.endsWith('/fetch') ? EMPTY_PAGE : undefined));
});
afterEach(async () => {
  await advanceAndSettle(1000);
  vi.useRealTimers();
});

describe('ContractsTable', () => {
  const contracts = () => [
    { Id: id(1), SiteClientId: id(10), ContractNumber: 'S-1', Active: true },
    { Id: id(2), SiteClientId: id(20), PayingClientId: id(99), ContractNumber: 'S-2', Active: true },
    { Id: id(3), SiteClientId: id(10), PayingClientId: id(99), ContractNumber: 'S-3', Active: false },
  ];
  it.each([
    { scope: 'site' as const, rows: [id(1), id(3)], address: false },
    { scope: 'client' as const, rows: [id(1), id(2), id(3)], address: true },
  ])('in scope $scope lists $rows.length contracts, the address column only for a client', async ({ scope, rows, address }) => {
    getStoreByName('contract')!.addItemsToCache(contracts());
    const view = mount(<ContractsTable siteClientIds={[id(10)]} scope={scope} payingClientId={id(99)} />);
    await advanceAndSettle(100);
    const shown = [...new Set([...view.querySelectorAll('td[data-field="_grouped.ContractInfo"]')].map((c) => c.getAttribute('data-item-id')))];
    expect(shown).toEqual(rows);
    expect(view.querySelector('[data-column-key="_grouped.Address"]') !== null).toBe(address);
  });
});

describe('ClientDocumentsSection', () => {
  it.each([
    { name: 'two of the three links', links: [id(11), id(12)], expected: `${id(11)},${id(12)}`, field: 'SiteClientId' },
    { name: 'no link: every link of the client', links: undefined, expected: id(5), field: 'siteClient.ClientId' },
  ])('asks for the documents of $name', async ({ links, expected, field }) => {
    mount(<ClientDocumentsSection clientId={id(5)} siteClientIds={links} />);
    await advanceAndSettle(100);
    const asked = ctx.server.requestsTo('clientdocument/fetch');
    expect(asked.length).toBe(1);
    expect(JSON.stringify(asked[0]!.body)).toContain(JSON.stringify({ [field]: expected }).slice(1, -1));
  });
});

describe('duplicateDevices', () => {
  it('numbers the copies from the first order given and places each at its source site from today', () => {
    getStoreByName('device')!.addItemsToCache([
      { Id: id(1), SiteId: id(50), Order: 3, UnderActiveContract: false, Obsolete: false },
      { Id: id(2), SiteId: id(50), Order: 11, UnderActiveContract: false, Obsolete: false },
      { Id: id(3), UnderActiveContract: false, Obsolete: false },
    ]);
    expect(coreOps.duplicateOrders(10, 3)).toEqual([11, 12, 13]);
    expect(duplicateDevices([id(2), id(1), id(3), id(9)], 11)).toBe(3);
    const devices = getStoreByName('device')!;
    const created = [...devices.createdItemIds].map((c) => devices.getById(c)!);
    expect(created.map((d) => d.Order)).toEqual([11, 12, 13]);
    const placements = getStoreByName('siteDevice')!.getItems();
    const today = coreOps.todayIso();
    // The copy of a device without a site has no placement.
    expect(placements.map((p) => [p.DeviceId, p.SiteId, p.EntryDate, p.ExitDate ?? null])).toEqual([
      [created[0]!.Id, id(50), today, null],
      [created[1]!.Id, id(50), today, null],
    ]);
  });
});

describe('actions without what they need', () => {
  it('opens no invoice tab for a contract without an invoice', () => {
    const before = useTabsStore.getState().tabs.length;
    openContractInvoice({ Id: id(1), InvoiceId: null });
    openContractInvoice(null);
    expect(useTabsStore.getState().tabs.length).toBe(before);
  });

  it('leaves an anomaly as it is when no model is chosen', () => {
    getStoreByName('anomaly')!.addItemsToCache([{ Id: id(7), Description: 'à voir', BlockAppointment: false, Processed: false }]);
    applyAnomalyModel(id(7), null);
    applyAnomalyModel(id(8), id(70));
    expect(getStoreByName('anomaly')!.isDirty(id(7))).toBe(false);
  });
});

const click = (el: Element | null | undefined) => act(() => void el!.dispatchEvent(new MouseEvent('click', { bubbles: true })));
const button = (root: ParentNode, text: string) => [...root.querySelectorAll('button')].find((b) => b.textContent === text) as HTMLButtonElement | undefined;
/** Answers a fetch of `path` with `records` narrowed by the query's exact rules on their own fields (searches and paths are let through). */
const answer = (path: string, records: Record<string, unknown>[]) =>
  ctx.server.on((r) => {
    if (r.path !== path) return undefined;
    const conditions = (r.body as { Filters?: { Conditions?: { Rule?: Record<string, string> }[] } }).Filters?.Conditions ?? [];
    const rows = records.filter((rec) => conditions.every((c) => Object.entries(c.Rule ?? {}).every(([f, v]) => f.includes('.') || v.startsWith('%') || v.split(',').includes(String(rec[f])))));
    return { status: 200, body: { Page: 1, PageSize: 100, TotalItems: rows.length, TotalPages: rows.length > 0 ? 1 : 0, Data: rows } };
  });

describe('AddClientDeviceModal', () => {
  it.each([
    { name: 'without a site creates nothing', site: null, confirmed: [] as string[], closed: 0 },
    { name: "with the client's site hands it over and closes", site: id(32), confirmed: [id(32)], closed: 1 },
  ])('"Créer" $name', ({ site, confirmed, closed }) => {
    const got: string[] = [];
    let closes = 0;
    const view = mount(<AddClientDeviceModal defaultSiteId={site} siteIds={[]} onConfirm={(s) => got.push(s)} onClose={() => closes++} />);
    const create = button(view, 'Créer')!;
    expect(create.disabled).toBe(site === null);
    click(create);
    expect(got).toEqual(confirmed);
    expect(closes).toBe(closed);
  });

  it.each([
    { how: 'Escape', close: () => act(() => void document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }))) },
    { how: 'the backdrop', close: () => click(document.querySelector('[data-testid="add-client-device"]')!.parentElement!.querySelector('[data-dialog-backdrop]')) },
  ])('closing with $how with a site chosen creates nothing', ({ close }) => {
    const confirmed: string[] = [];
    let closed = 0;
    mount(<AddClientDeviceModal defaultSiteId={id(31)} siteIds={[]} onConfirm={(s) => confirmed.push(s)} onClose={() => closed++} />);
    close();
    expect(closed).toBe(1);
    expect(confirmed).toEqual([]);
  });
});

describe('ContractCancellationModal', () => {
  it('keeps "Résilier" disabled while the date is empty, and confirms today by default', async () => {
    const confirmed: [string, string | null][] = [];
    const view = mount(<ContractCancellationModal isOpen isContractActive onConfirm={(d, r) => confirmed.push([d, r])} onClose={() => undefined} />);
    const confirm = () => button(view, 'Résilier')!;
    expect(confirm().disabled).toBe(false);
    // The date emptied from the keyboard, as a user clears it.
    const input = view.querySelector<HTMLInputElement>('[data-testid="contract-cancellation"] input[inputmode=numeric]')!;
    const key = (k: string) => act(() => void input.dispatchEvent(new KeyboardEvent('keydown', { key: k, bubbles: true, cancelable: true })));
    act(() => input.focus());
    key('End');
    for (let i = 0; i < 12; i++) key('Backspace');
    act(() => input.blur());
    await advanceAndSettle(0);
    expect(confirm().disabled).toBe(true);
    click(confirm());
    expect(confirmed).toEqual([]);
  });
});

describe('a history table whose load fails', () => {
  it('shows no row and no message, asks again on refresh, and leaves the other tables alone', async () => {
    let failing = true;
    answer('paymentreceipt/fetch', [{ Id: id(41), ClientId: id(5), Amount: 120, Cancelled: false, ForContract: false, CeePaid: false, AnahPaid: false }]);
    answer('invoice/fetch', [{ Id: id(42), InvoiceNumber: 'F-42', FinancingPaid: false }]);
    ctx.server.on((r) => (r.path === 'paymentreceipt/fetch' && failing ? { status: 500, body: { Message: 'panne', ExceptionType: 'Exception' } } : undefined));
    const view = mount(<ClientHistoryView clientId={id(5)} />);
    await advanceAndSettle(300);
    const receipts = () => view.querySelectorAll('[data-client-history] td[data-item-id]').length;
    expect(ctx.server.requestsTo('paymentreceipt/fetch').length).toBe(1);
    expect(receipts()).toBe(0);
    expect(document.querySelectorAll('[role=dialog]').length).toBe(0);
    expect(getStoreByName('paymentReceipt')!.getItems()).toEqual([]);
    // The allocations are not asked for a receipt that never came.
    expect(ctx.server.requestsTo('paymentreceiptallocation/fetch').length).toBe(0);
    // The refresh button is there and not left spinning.
    const refresh = view.querySelector<HTMLButtonElement>('[data-refresh-state]')!;
    expect(refresh.disabled).toBe(false);
    failing = false;
    click(refresh);
    await advanceAndSettle(300);
    expect(view.querySelectorAll(`td[data-item-id="${id(41)}"]`).length).toBeGreaterThan(0);
    click(view.querySelector('[data-tab-id="factures"]'));
    await advanceAndSettle(300);
    expect(view.querySelectorAll(`td[data-item-id="${id(42)}"]`).length).toBeGreaterThan(0);
  });
});
