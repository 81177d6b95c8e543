// The entity lists in Chromium against the devserver: the first page a list asks for, a filter
// change, the modified-rows view, opening records' sheets by double click and by Enter on a
// selection, and the article history tabs sharing their page cache.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { type Harness, startHarness } from './devserverPage';

const ADMIN = '0b5e3f1a-6c1d-4e2a-9f00-000000000001';

/** The harness page's globals (e2e/harness/lists.tsx). */
interface ListsWindow {
  listsHarness: {
    signIn(userId: string, token: string): Promise<void>;
    getStoreByName: typeof import('../src/data/stores/storeRegistry').getStoreByName;
    openTabById(id: string): boolean;
    openArticleHistory(articleId: string): void;
    tabs(): { id: string; title: string }[];
    activeTabId(): string | null;
    closeTab(id: string): void;
    setConfigValue: typeof import('../src/modules/userConfig/state/setConfigValue').setConfigValue;
    listActionHandlers: typeof import('../src/modules/lists/state/listActionHandlers').listActionHandlers;
  };
  listsHarnessReady: Promise<unknown>;
}

let h: Harness;
beforeAll(async () => {
  h = await startHarness('small');
  // Wide enough for every action of the banners to stay in the strip.
  await h.page.setViewportSize({ width: 2400, height: 2000 });
  await h.page.goto(new URL('/e2e/harness/lists.html', h.page.url()).href);
  await h.page.waitForFunction(() => 'listsHarnessReady' in globalThis, undefined, { timeout: 150_000 });
  await h.page.evaluate(
    async ([userId, token]) => {
      const w = globalThis as unknown as ListsWindow;
      await w.listsHarnessReady;
      await w.listsHarness.signIn(userId!, token!);
      w.listsHarness.setConfigValue('tableSidebarFiltersMode', 'forceOn');
    },
    [ADMIN, h.token],
  );
  // A busy machine transforms the harness's modules slowly on the first visit.
}, 180_000);
afterAll(async () => {
  await h?.close();
});

const bodies = async (entity: string) =>
  (await h.requestLog()).filter((e) => e.path === `/api/${entity.toLowerCase()}/fetch`).map((e) => JSON.parse(e.body) as Record<string, unknown>);

const list = (endpoint: string) => h.page.locator(`[data-testid="generic-list-page"][data-endpoint="${endpoint}"]`);
const rowIds = (endpoint: string) =>
  list(endpoint).evaluate((el) => [...new Set([...el.querySelectorAll('td[data-item-id]')].map((td) => td.getAttribute('data-item-id')!))]);
const cellOf = (endpoint: string, id: string) => list(endpoint).locator(`td[data-item-id="${id}"]`).first();
const tabs = () => h.page.evaluate(() => (globalThis as unknown as ListsWindow).listsHarness.tabs());
const activeTab = () => h.page.evaluate(() => (globalThis as unknown as ListsWindow).listsHarness.activeTabId());
const openTab = (id: string) => h.page.evaluate((tabId) => (globalThis as unknown as ListsWindow).listsHarness.openTabById(tabId), id);

describe('the clients list', () => {
  it('asks page 1 of 50 with empty conditions and no sort, then page 1 again when a filter changes', async () => {
    await h.clearRequestLog();
    await openTab('clients');
    await list('client').locator('td[data-item-id]').first().waitFor();
    const [first, ...others] = await bodies('client');
    expect(others).toHaveLength(0);
    expect(first).toMatchObject({ Filters: { Operator: 'AND', Conditions: [] }, Page: 1, PageSize: 50, OrderBy: null });
    // A full first page: the small demo has 54 clients (forty private and business clients,
    // two landlords and the second landlord's twelve tenants).
    expect((await rowIds('client')).length).toBe(50);

    await h.clearRequestLog();
    await h.page.getByTestId('test-text-filter').fill('C00');
    await h.page.getByTestId('test-text-filter').press('Enter');
    await expect.poll(async () => (await bodies('client')).length).toBe(1);
    const [filtered] = await bodies('client');
    expect(filtered).toMatchObject({ Page: 1, PageSize: 50 });
    expect((filtered!.Filters as { Conditions: unknown[] }).Conditions.length).toBeGreaterThan(0);
  });

  it('shows only the changed, created and deleted rows, on one page, under "Brouillon"', async () => {
    await h.page.getByTestId('test-text-filter').fill('');
    await h.page.getByTestId('test-text-filter').press('Enter');
    await expect.poll(async () => (await rowIds('client')).length).toBe(50);
    const [changed, deleted] = (await rowIds('client')).slice(3, 5);
    const created = await h.page.evaluate(
      ([a, b]) => {
        const store = (globalThis as unknown as ListsWindow).listsHarness.getStoreByName('client')!;
        store.updateItemLocally(a!, { Information: 'modifié' });
        store.markForDeletion(b!);
        return store.createItemLocally({});
      },
      [changed!, deleted!],
    );
    await h.page.getByTestId('test-modified-filter').click();
    await expect.poll(async () => (await rowIds('client')).sort()).toEqual([changed, deleted, created].sort());
    await h.page.evaluate(() => (globalThis as unknown as ListsWindow).listsHarness.getStoreByName('client')!.revertAllItems());
    await h.page.getByTestId('test-text-filter').press('Enter');
    await expect.poll(async () => (await rowIds('client')).length).toBe(50);
  });

  it('opens a record\'s sheet "client-<id>" titled with its reference on double click', async () => {
    const [id] = await rowIds('client');
    const reference = await h.page.evaluate(
      (rowId) => String((globalThis as unknown as ListsWindow).listsHarness.getStoreByName('client')!.getById(rowId!)!.Reference),
      id,
    );
    await cellOf('client', id!).dblclick();
    await expect.poll(activeTab).toBe(`client-${id}`);
    expect((await tabs()).find((t) => t.id === `client-${id}`)?.title).toBe(reference);
    await openTab('clients');
  });

  it('opens a sheet behind the list on middle click', async () => {
    await openTab('clients');
    const id = (await rowIds('client'))[7]!;
    await cellOf('client', id).click({ button: 'middle' });
    await expect.poll(async () => (await tabs()).some((t) => t.id === `client-${id}`)).toBe(true);
    expect(await activeTab()).toBe('clients');
  });

  it('opens the sheets of three selected rows behind the list, in selection order, on Enter', async () => {
    await openTab('clients');
    const ids = (await rowIds('client')).slice(10, 13);
    const order = [ids[2]!, ids[0]!, ids[1]!];
    await cellOf('client', order[0]!).click();
    await cellOf('client', order[1]!).click({ modifiers: ['Control'] });
    await cellOf('client', order[2]!).click({ modifiers: ['Control'] });
    await h.page.keyboard.press('Enter');
    await expect.poll(async () => (await tabs()).filter((t) => order.some((id) => t.id === `client-${id}`)).length).toBe(3);
    expect(await activeTab()).toBe('clients');
    const strip = (await tabs()).map((t) => t.id);
    const at = strip.indexOf('clients');
    expect(strip.slice(at + 1, at + 4)).toEqual(order.map((id) => `client-${id}`));
  });
});

describe('list toolbars', () => {
  const actionIds = async (endpoint: string) => {
    await list(endpoint).locator('[data-table-actions]').waitFor();
    return list(endpoint).evaluate((el) => [...el.querySelectorAll('[data-table-actions] [data-action-id]')].map((a) => a.getAttribute('data-action-id')!));
  };

  it.each([
    ['clients', ['add', 'save', 'crossOut'], 'client'],
    ['devices', ['save'], 'device'],
    ['accountingEntrys', [], 'accountingEntry'],
  ])('the %s list offers %j of adding, saving and crossing out rows', async (tabId, offered, endpoint) => {
    await openTab(tabId);
    const ids = await actionIds(endpoint);
    expect(['add', 'save', 'crossOut'].filter((id) => ids.includes(id))).toEqual(offered);
  });

  it('offers "Deplacer dans le planning" while an appointment\'s start is the current cell, and opens the planning on it', async () => {
    await openTab('appointments');
    await list('appointment').locator('[data-mode-button="cells"]').click();
    const start = list('appointment').locator('td[data-field="StartDatetime"]').first();
    await start.click();
    const move = list('appointment').locator('[data-bulk-edit-bar] [data-action-id="open-calendar"] button');
    await move.waitFor();
    expect(await move.getAttribute('title')).toBe('Deplacer dans le planning');
    expect(await move.isDisabled()).toBe(false);
    await move.click();
    await expect.poll(() => h.page.evaluate(() => (globalThis as unknown as ListsWindow).listsHarness.activeTabId())).toBe('planning');
    const tabs = await h.page.evaluate(() => (globalThis as unknown as ListsWindow).listsHarness.tabs());
    h.page.evaluate(() => (globalThis as unknown as ListsWindow).listsHarness.closeTab('planning')).catch(() => undefined);
    expect(tabs.map((t) => t.id)).toContain('planning');
  });

  it('the appointment list duplicates, cashes and quotes one appointment at a time', async () => {
    await openTab('appointments');
    const ids = ['duplicate', 'createPaymentReceipt', 'createQuotation'];
    const disabled = () => Promise.all(ids.map((id) => list('appointment').locator(`[data-table-actions] [data-action-id="${id}"] button`).isDisabled()));
    const cells = list('appointment').locator('td[data-field="AppointmentNumber"]');
    await cells.nth(1).waitFor();
    await cells.nth(0).click();
    await cells.nth(1).click({ modifiers: ['Control'] });
    await expect.poll(disabled).toEqual([true, true, true]);
  });

  it('disables a toolbar action the lock machine refuses, with its reason as tooltip', async () => {
    await openTab('clients');
    const id = await h.page.evaluate(() => {
      const store = (globalThis as unknown as ListsWindow).listsHarness.getStoreByName('client')!;
      return String(store.getItems().find((c) => c.UnderContract !== true)!.Id);
    });
    await cellOf('client', id).click();
    const button = list('client').locator('[data-action-id="plan-periodic-maintenance"] button');
    await expect.poll(() => button.getAttribute('title')).toBe('Client hors contrat');
    expect(await button.isDisabled()).toBe(true);
    const geolocate = list('client').locator('[data-action-id="geolocate"] button');
    expect(await geolocate.isDisabled()).toBe(false);
    expect(await geolocate.getAttribute('title')).toBe('Compléter coordonnées');
  });
});

describe('creating rows from a list', () => {
  const created = (endpoint: string) =>
    h.page.evaluate((e) => [...(globalThis as unknown as ListsWindow).listsHarness.getStoreByName(e)!.createdItemIds], endpoint);

  it('opens the new client\'s sheet in front, or leaves it in the list when the user said so', async () => {
    await openTab('clients');
    const [first] = await rowIds('client');
    await cellOf('client', first!).click();
    await h.page.keyboard.press('Control+Space');
    await expect.poll(async () => (await created('client')).length).toBe(1);
    const [id] = await created('client');
    await expect.poll(activeTab).toBe(`client-${id}`);
    expect((await tabs()).find((t) => t.id === `client-${id}`)?.title).toBe('Nouveau client');

    await h.page.evaluate(() => (globalThis as unknown as ListsWindow).listsHarness.setConfigValue('openSheetOnCreate', false));
    await openTab('clients');
    await cellOf('client', first!).click();
    await h.page.keyboard.press('Control+Space');
    await expect.poll(async () => (await created('client')).length).toBe(2);
    const second = (await created('client')).find((c) => c !== id)!;
    expect(await activeTab()).toBe('clients');
    expect((await tabs()).some((t) => t.id === `client-${second}`)).toBe(false);
    expect(await rowIds('client')).toContain(second);
    await h.page.evaluate(() => {
      const w = (globalThis as unknown as ListsWindow).listsHarness;
      w.getStoreByName('client')!.revertAllItems();
      w.setConfigValue('openSheetOnCreate', true);
    });
  });

  it('creates nothing on the device list', async () => {
    await openTab('devices');
    await list('device').locator('td[data-item-id]').first().waitFor();
    const [first] = await rowIds('device');
    await cellOf('device', first!).click();
    await h.page.keyboard.press('Control+Space');
    await new Promise((resolve) => setTimeout(resolve, 300));
    expect(await created('device')).toEqual([]);
  });
});

describe('article history tabs', () => {
  it('reuse the pages already fetched when switching back to a tab', async () => {
    const articleId = await h.page.evaluate(async () => {
      const store = (globalThis as unknown as ListsWindow).listsHarness.getStoreByName('quotationLine')!;
      const page = await store.getAll(1, 1);
      return String(store.getById(page.itemIds[0]!)!.ArticleId);
    });
    await h.clearRequestLog();
    await h.page.evaluate((id) => (globalThis as unknown as ListsWindow).listsHarness.openArticleHistory(id), articleId);
    const history = h.page.getByTestId('article-history');
    await history.locator('[data-table-id="factures"]').waitFor();
    await expect.poll(async () => (await bodies('invoiceLine')).length).toBe(1);
    const [invoiceQuery] = await bodies('invoiceLine');
    expect(JSON.stringify(invoiceQuery!.Filters)).toContain(articleId);
    await history.locator('[data-tab-id="devis"]').click();
    await history.locator('[data-table-id="devis"] td[data-item-id]').first().waitFor();
    expect(await bodies('quotationLine')).toHaveLength(1);
    await history.locator('[data-tab-id="factures"]').click();
    await history.locator('[data-table-id="factures"]').waitFor();
    await history.locator('[data-tab-id="devis"]').click();
    await history.locator('[data-table-id="devis"] td[data-item-id]').first().waitFor();
    expect(await bodies('invoiceLine')).toHaveLength(1);
    expect(await bodies('quotationLine')).toHaveLength(1);

    // Refreshing the invoice lines forgets their cached pages only.
    await history.locator('[data-tab-id="factures"]').click();
    await history.locator('[data-table-id="factures"] [data-action-id="refresh"] button').click();
    await expect.poll(async () => (await bodies('invoiceLine')).length).toBe(2);
    await history.locator('[data-tab-id="devis"]').click();
    await history.locator('[data-table-id="devis"] td[data-item-id]').first().waitFor();
    await history.locator('[data-tab-id="factures"]').click();
    await history.locator('[data-table-id="factures"]').waitFor();
    await new Promise((resolve) => setTimeout(resolve, 300));
    expect(await bodies('quotationLine')).toHaveLength(1);
    expect(await bodies('invoiceLine')).toHaveLength(2);
  });
});

describe('a saved view', () => {
  it("sends its sort with the list's first page", async () => {
    await h.page.evaluate((userId) => {
      const w = (globalThis as unknown as ListsWindow).listsHarness;
      w.closeTab('clients');
      w.getStoreByName('userListPreferences')!.addItemToCache({
        Id: '0b5e3f1a-6c1d-4e2a-9f00-00000000beef',
        UserId: userId,
        ListType: 'client',
        Name: 'Par référence',
        IsDefault: true,
        Content: JSON.stringify({ v: 2, columns: [{ key: 'Reference', sort: 'DESC' }, { key: 'Email' }] }),
      });
    }, ADMIN);
    await h.clearRequestLog();
    await openTab('clients');
    await list('client').locator('td[data-item-id]').first().waitFor();
    const [first, ...others] = await bodies('client');
    expect(others).toHaveLength(0);
    expect(first).toMatchObject({ Page: 1, PageSize: 50, OrderBy: 'Reference-DESC' });
  });
});
