// The contracts table of a site (its links' contracts only, no address column), the documents
// of given links, the duplicated devices' numbers and placements, and the actions that do
// nothing without what they need.
import '../../kit/testing/withDom';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { useNodeCore } from '../../../tests/support/useNodeCore';
import { callCore } from '../../core/callCore';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { advanceAndSettle } from '../../kit/search/testing/advanceAndSettle';
import { mountForTest } from '../../kit/search/testing/mountForTest';
import { initKitTexts } from '../../kit/testing/initKitTexts';
import { useTabsStore } from '../../modules/tabs/state/useTabsStore';
import { applyAnomalyModel } from './applyAnomalyModel';
import { ClientDocumentsSection } from './ClientDocumentsSection';
import { ContractsTable } from './ContractsTable';
import { duplicateDevices } from './duplicateDevices';
import { openContractInvoice } from './openContractInvoice';

const ctx = useNodeCore(['contract', 'siteClient', 'device', 'siteDevice', 'anomaly', 'clientDocument']);
beforeAll(() => initKitTexts());
// The DOM here does no layout: the grid is given 600 pixels and each row 36, as Chromium lays them out.
beforeAll(() => {
  const own = HTMLElement.prototype.getBoundingClientRect;
  HTMLElement.prototype.getBoundingClientRect = function (this: HTMLElement) {
    if (this.hasAttribute('data-table-grid')) return new DOMRect(0, 0, 800, 600);
    if (this.tagName === 'TR' && this.hasAttribute('data-index')) return new DOMRect(0, 0, 800, 36);
    return own.call(this);
  };
  for (const [name, size] of [['clientHeight', 600], ['clientWidth', 800]] as const) {
    const base = Object.getOwnPropertyDescriptor(HTMLElement.prototype, name) ?? Object.getOwnPropertyDescriptor(Element.prototype, name);
    Object.defineProperty(HTMLElement.prototype, name, {
      configurable: true,
      get(this: HTMLElement) {
        return this.hasAttribute('data-table-grid') ? size : (base?.get?.call(this) ?? 0);
      },
    });
  }
});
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
    expect(callCore<number[]>('duplicateOrders', 10, 3)).toEqual([11, 12, 13]);
    expect(duplicateDevices([id(2), id(1), id(3), id(9)], 11)).toBe(3);
    const devices = getStoreByName('device')!;
    const created = [...devices.createdItemIds].map((c) => devices.getById(c)!);
    expect(created.map((d) => d.Order)).toEqual([11, 12, 13]);
    const placements = getStoreByName('siteDevice')!.getItems();
    const today = callCore<string>('todayIso');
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
