// The demo company's lists in Chromium against the devserver's small demo: the suppliers and
// the supplier orders show their address, read through their site, in every row (the orders'
// city shown through a saved view, as it is not among that list's default columns); the
// clients and contracts lists show their records; the appointments show their agency from the
// agencies cached at sign-in. With VORLANE_SCREENS_DIR set, screenshots of the lists go there.
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { type Harness, startHarness } from './devserverPage';

const ADMIN = '0b5e3f1a-6c1d-4e2a-9f00-000000000001';
const shots = process.env.VORLANE_SCREENS_DIR;

/** The harness page's globals (e2e/harness/lists.tsx) that these tests use. */
interface ListsWindow {
  listsHarness: {
    signIn(userId: string, token: string): Promise<void>;
    getStoreByName: typeof import('../src/data/stores/storeRegistry').getStoreByName;
    openTabById(id: string): boolean;
  };
  listsHarnessReady: Promise<unknown>;
}

let h: Harness;
beforeAll(async () => {
  h = await startHarness('small');
  await h.page.setViewportSize({ width: 1600, height: 900 });
  await h.page.goto(new URL('/e2e/harness/lists.html', h.page.url()).href);
  await h.page.waitForFunction(() => 'listsHarnessReady' in globalThis, undefined, { timeout: 150_000 });
  await h.page.evaluate(
    async ([userId, token]) => {
      const w = globalThis as unknown as ListsWindow;
      await w.listsHarnessReady;
      await w.listsHarness.signIn(userId!, token!);
    },
    [ADMIN, h.token],
  );
}, 180_000);
afterAll(async () => {
  await h?.close();
});

const list = (endpoint: string) => h.page.locator(`[data-testid="generic-list-page"][data-endpoint="${endpoint}"]`);
const openTab = (id: string) => h.page.evaluate((tabId) => (globalThis as unknown as ListsWindow).listsHarness.openTabById(tabId), id);

/** Every row's text in the column, once the list shows its rows. */
async function columnTexts(endpoint: string, field: string): Promise<string[]> {
  await list(endpoint).locator('td[data-item-id]').first().waitFor();
  const cells = list(endpoint).locator(`td[data-field="${field}"]`);
  await expect.poll(() => cells.count()).toBeGreaterThan(0);
  return (await cells.allTextContents()).map((t) => t.trim());
}

async function shoot(name: string) {
  if (shots) await h.page.screenshot({ path: path.join(shots, `${name}.png`) });
}

describe('the demo company in its lists', () => {
  it('shows every supplier with the street and city of its premises', async () => {
    await openTab('articleSuppliers');
    const streets = await columnTexts('articleSupplier', 'site.address.Address1');
    const cities = await columnTexts('articleSupplier', 'site.address.City');
    expect(streets).toHaveLength(4);
    expect(streets.every((s) => s.length > 0)).toBe(true);
    expect(cities).toEqual(expect.arrayContaining(['Saint-Priest', 'Grenoble']));
    expect(cities.every((c) => c.length > 0)).toBe(true);
    await shoot('suppliers');
  });

  it('shows the supplier orders with the city of their delivery address in a saved view that holds it', async () => {
    await h.page.evaluate((userId) => {
      (globalThis as unknown as ListsWindow).listsHarness.getStoreByName('userListPreferences')!.addItemToCache({
        Id: '0b5e3f1a-6c1d-4e2a-9f00-00000000cafe',
        UserId: userId,
        ListType: 'supplierOrder',
        Name: 'Livraisons',
        IsDefault: true,
        Content: JSON.stringify({
          v: 2,
          columns: [
            { key: 'SupplierOrderNumber' },
            { key: 'Date' },
            { key: 'articleSupplier.Name' },
            { key: 'site.address.City' },
            { key: 'DeliveryDate' },
            { key: 'TotalPrice' },
            { key: 'SupplierOrderStatus' },
          ],
        }),
      });
    }, ADMIN);
    await h.clearRequestLog();
    await openTab('supplierOrders');
    const cities = await columnTexts('supplierOrder', 'site.address.City');
    expect(cities).toHaveLength(3);
    expect(cities.every((c) => c.length > 0)).toBe(true);
    // The page asked for the site and its address, and for nothing the order does not hold.
    const [first] = (await h.requestLog()).filter((e) => e.path === '/api/supplierorder/fetch');
    expect(first?.status).toBe(200);
    expect((JSON.parse(first!.body) as { Relations: string[] }).Relations).toEqual(expect.arrayContaining(['Site', 'Site.Address']));
    await shoot('supplier-orders');
  });

  it('shows each appointment\'s agency from the agencies cached at sign-in, without asking the page for them', async () => {
    const agencies = await h.page.evaluate(() =>
      (globalThis as unknown as ListsWindow).listsHarness.getStoreByName('agency')!.getItems().map((a) => String(a.Name)),
    );
    expect(agencies.length).toBeGreaterThan(0);
    await h.clearRequestLog();
    await openTab('appointments');
    await list('appointment').locator('td[data-item-id]').first().waitFor();
    // The agency column sits past the window's right edge: the grid is scrolled to it.
    await list('appointment').locator('[data-table-grid]').evaluate((grid) => {
      grid.scrollLeft = grid.scrollWidth;
    });
    const shown = await columnTexts('appointment', 'AgencyId');
    expect(shown.length).toBeGreaterThan(0);
    expect(shown.every((name) => agencies.includes(name))).toBe(true);
    const log = await h.requestLog();
    const [first] = log.filter((e) => e.path === '/api/appointment/fetch');
    const relations = (JSON.parse(first!.body) as { Relations: string[] }).Relations;
    expect(relations).toEqual(expect.arrayContaining(['SiteClient', 'SiteClient.Client', 'Technician']));
    expect(relations).not.toContain('Agency');
    expect(log.filter((e) => e.path === '/api/agency/fetch')).toHaveLength(0);
    await shoot('appointments-agency');
  });

  it('shows the clients and the contracts', async () => {
    // The rows the window shows (the table draws only those), each with its reference.
    await openTab('clients');
    const references = await columnTexts('client', 'Reference');
    expect(references.length).toBeGreaterThan(20);
    expect(references.every((r) => /^[CB]\d{5}$/.test(r))).toBe(true);
    await shoot('clients');
    await openTab('contracts');
    const numbers = await columnTexts('contract', 'ContractNumber');
    expect(numbers.length).toBeGreaterThan(20);
    expect(numbers.every((n) => /^CT\d{5}$/.test(n))).toBe(true);
    await shoot('contracts');
  });

  it('shows the articles\' overhead as the rate it is, beside their prices in euros', async () => {
    await openTab('articles');
    const overheads = await columnTexts('article', 'OverheadCost');
    expect(overheads.length).toBeGreaterThan(10);
    // The demo's articles carry 10 % of overheads on their purchase price.
    expect(overheads.every((t) => /^10(,00)?\s?%$/.test(t))).toBe(true);
    const costs = await columnTexts('article', 'CostPrice');
    expect(costs.every((t) => t.endsWith('€'))).toBe(true);
    await shoot('articles');
  });
});

