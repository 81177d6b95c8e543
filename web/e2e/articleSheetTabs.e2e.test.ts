// The article sheet's tabs in Debian's Chromium over the devserver: the margin group, the
// VAT-inclusive label and the obsolescence date; the sales and purchase accounts per VAT rate;
// the components, depot and vehicle stock, the depot location suggestions, a read-only supplier
// table;
// the devices the article fits. With VORLANE_SCREENS_DIR set, screenshots of the "fiche" and
// "stock" tabs go there. Build the native devserver first.
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import type { Locator, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { openScreensWorkspace, type ScreensWindow, type ScreensWorkspace } from './support/screensWorkspace';

type Pieces = {
  fetch(endpoint: string): Promise<Record<string, unknown>[]>;
  setParameter(name: string, value: string, type: string): void;
  locationSuggestions(text: string): Promise<string[]>;
  openReadOnlySuppliers(articleId: string): void;
  load(endpoint: string, field: string, value: string): Promise<string[]>;
  reset(endpoint: string): void;
};
type W = ScreensWindow & { pieces: Pieces; screens: { closeTab(id: string): void } };

const shots = process.env.VORLANE_SCREENS_DIR;
const VALID = { ConsideredForRestocking: false, VisibleWorkOrderHistory: false, IsStockUpdated: false, FixedPrice: false, Type: 'P' };
let workspace: ScreensWorkspace;
let page: Page;
beforeAll(async () => {
  if (shots) mkdirSync(shots, { recursive: true });
  workspace = await openScreensWorkspace({ harness: 'billingSections' });
  page = workspace.page;
}, 180_000);
afterAll(async () => {
  await workspace?.close();
});

const tag = () => Math.random().toString(36).slice(2, 8);
const create = (endpoint: string, values: Record<string, unknown>) => workspace.create(endpoint, values);
const fetchAll = (endpoint: string) => page.evaluate((e) => (globalThis as W).pieces.fetch(e), endpoint);
const record = (endpoint: string, id: string) => page.evaluate(([e, i]) => (globalThis as W).screens.record(e!, i!), [endpoint, id]);
const article = (values: Record<string, unknown>) => create('article', { ...VALID, Reference: `T-${tag()}`, Label: 'Onglets', ...values });
const sheet = (id: string) => page.locator(`[data-entity-sheet="article-${id}"]`);
async function openArticle(id: string, tab = 'fiche') {
  await page.evaluate((i) => (globalThis as W).screens.openSheet('article', i), id);
  await sheet(id).locator('[data-sheet-title]').waitFor();
  if (tab !== 'fiche') await sheet(id).locator(`[data-sheet-tab-button="${tab}"]`).click();
  return sheet(id);
}
const table = (scope: Locator, entity: string) => scope.locator(`[data-article-table="${entity}"]`);
const cell = (scope: Locator, id: string, field: string) => scope.locator(`td[data-item-id="${id}"][data-field="${field}"]`);
const actionIds = (scope: Locator) => scope.locator('[data-action-id]').evaluateAll((els) => els.map((e) => e.getAttribute('data-action-id')));
const rowIds = async (scope: Locator) => [...new Set(await scope.locator('td[data-item-id]').evaluateAll((els) => els.map((e) => e.getAttribute('data-item-id'))))];
/** Whether the bar offers an editor for the cell once it is selected. */
async function editable(scope: Locator, id: string, field: string) {
  await cell(scope, id, field).click();
  await scope.locator('[data-editor-area]').waitFor();
  return (await scope.locator('[data-editor-area] [data-combobox], [data-editor-area] input:not([readonly])').count()) > 0;
}
const numberIn = async (scope: Locator) => Number((await scope.locator('input').first().inputValue()).replace(/[\s\u00a0\u202f%]/g, '').replace(',', '.'));

describe('the tariffs section', () => {
  it.each([
    { values: { SaleUnitPrice: 100, CostPrice: 60 }, margin: 40, mark: 40 },
    { values: { SaleUnitPrice: 80, PurchaseUnitPrice: 50 }, margin: 30, mark: 37.5 },
    { values: { CostPrice: 60 }, margin: -60, mark: 0 },
  ])('margin and mark of $values', async ({ values, margin, mark }) => {
    const s = await openArticle(await article(values));
    await expect.poll(() => numberIn(s.locator('[data-margin]'))).toBe(margin);
    expect(await numberIn(s.locator('[data-mark]'))).toBe(mark);
    expect(await s.locator('[data-margin] input').first().getAttribute('readonly')).not.toBeNull();
  });

  it('labels the first VAT-inclusive price "TTC 10 %" without a VAT, and shows an obsolescence date of today in bold error colour', async () => {
    const today = new Date();
    const iso = `${today.getFullYear()}-${String(today.getMonth() + 1).padStart(2, '0')}-${String(today.getDate()).padStart(2, '0')}`;
    const s = await openArticle(await article({ ObsolescenceDate: iso }));
    await expect.poll(() => s.getByText('TTC 10 %', { exact: true }).count()).toBe(1);
    const date = s.locator('[data-obsolescence="obsolete"] input').first();
    const style = await date.evaluate((el) => ({ weight: getComputedStyle(el).fontWeight, color: getComputedStyle(el).color }));
    const error = await page.evaluate(() => {
      const probe = document.createElement('span');
      probe.className = 'text-error';
      document.body.append(probe);
      const c = getComputedStyle(probe).color;
      probe.remove();
      return c;
    });
    expect(style).toEqual({ weight: '700', color: error });
    if (shots) await page.screenshot({ path: path.join(shots, 'article-fiche.png'), fullPage: true });
  });
});

describe('the accounts', () => {
  let vats: { Id: string; Vat1: number }[];
  beforeAll(async () => {
    vats = (await fetchAll('vat')) as { Id: string; Vat1: number }[];
    expect(vats.some((v) => v.Vat1 === 0)).toBe(false);
    await page.evaluate(() => (globalThis as W).pieces.setParameter('vatRateN', '20', 'string'));
  });
  const vat = (rate: number) => vats.find((v) => v.Vat1 === rate)!.Id;
  const input = (s: Locator, type: string, rate: number) => s.locator(`[data-account="${type}-${vat(rate)}"] input`);
  const accountRequests = async () => (await workspace.requestLog()).filter((r) => /rateaccount/i.test(r.path) && r.method !== 'GET' && !/fetch$/.test(r.path));

  it('creates, drops, sets and deletes the sales accounts as they are typed and cleared', async () => {
    const id = await article({});
    const saved = await create('rateAccount', { ArticleId: id, VatId: vat(10), AccountType: 'produit', Account: '70610' });
    const s = await openArticle(id);
    // One per VAT rate of the demo: 20, 10, 5,5 and 2,1 %.
    expect(await s.locator('[data-product-accounts] [data-account]').count()).toBe(4);
    await expect.poll(() => input(s, 'produit', 10).inputValue()).toBe('70610');
    const rows = () => page.evaluate((a) => (globalThis as W).screens.liveRows('rateAccount', 'ArticleId', a), id);

    // Typed for a rate without a record: one is made, and clearing it drops it.
    await input(s, 'produit', 20).fill('70620');
    await input(s, 'produit', 20).press('Tab');
    await expect.poll(rows).toBe(2);
    await input(s, 'produit', 20).fill('');
    await input(s, 'produit', 20).press('Tab');
    await expect.poll(rows).toBe(1);

    // Cleared on a saved record: its deletion goes with the save, nothing else.
    await workspace.clearRequestLog();
    await input(s, 'produit', 10).fill('');
    await input(s, 'produit', 10).press('Tab');
    await expect.poll(() => page.evaluate((i) => (globalThis as W).screens.isDeleted('rateAccount', i), saved)).toBe(true);
    await s.locator('[data-sheet-action="save"]').first().click();
    await expect.poll(async () => (await accountRequests()).map((r) => r.method)).toEqual(['DELETE']);
    expect((await accountRequests())[0]!.body).toContain(saved);
  });

  it('shows only the normal-rate purchase input without a 0 % rate', async () => {
    const s = await openArticle(await article({}));
    const labels = await s.locator('[data-purchase-accounts] [data-account]').evaluateAll((els) => els.map((e) => e.getAttribute('data-account')));
    expect(labels).toEqual([`achat-${vat(20)}`]);
    expect(await s.locator('[data-purchase-accounts]').getByText('TVA 20%').count()).toBe(1);
  });
});

describe('the sub-tables', () => {
  it('shows no components section for a part, even with component rows', async () => {
    const id = await article({ Type: 'P' });
    await create('componentArticle', { MainArticleId: id, Label: 'Joint', Quantity: 1, ToOrder: false, Printable: false });
    const s = await openArticle(id);
    await table(s, 'supplierArticle').waitFor();
    expect(await table(s, 'componentArticle').count()).toBe(0);
  });

  it('lists a composite article\'s components by Order, and a new one carries the article', async () => {
    const id = await article({ Type: 'O' });
    const second = await create('componentArticle', { MainArticleId: id, Label: 'Second', Order: 2, Quantity: 1, ToOrder: false, Printable: false });
    const first = await create('componentArticle', { MainArticleId: id, Label: 'Premier', Order: 1, Quantity: 1, ToOrder: false, Printable: false });
    const s = await openArticle(id);
    const components = table(s, 'componentArticle');
    await expect.poll(() => rowIds(components)).toEqual([first, second]);
    await components.locator('[data-action-id="add"] button').click();
    await expect.poll(async () => (await rowIds(components)).length).toBe(3);
    const added = (await rowIds(components)).find((r) => r !== first && r !== second)!;
    expect((await record('componentArticle', added))?.MainArticleId).toBe(id);
    const orders = await Promise.all((await rowIds(components)).map(async (r) => Number((await record('componentArticle', r!))?.Order ?? 0)));
    expect([...orders].sort((a, b) => a - b)).toEqual(orders);
  });

  it('never makes or crosses out depot and vehicle rows, and their depot and vehicle never edit; "A1" suggests from one request of five', async () => {
    const id = await article({ ProcessedInStock: true });
    const [depot] = (await fetchAll('depot')) as { Id: string }[];
    const [vehicle] = (await fetchAll('vehicle')) as { Id: string }[];
    const stock = await create('articleDepot', { ArticleId: id, DepotId: depot!.Id, Location: 'A1-03', MinimumQuantity: 1 });
    const inVehicle = await create('vehicleStock', { ArticleId: id, VehicleId: vehicle!.Id, Minimum: 2 });
    const s = await openArticle(id, 'stock');
    const depots = table(s, 'articleDepot');
    const vehicles = table(s, 'vehicleStock');
    await cell(depots, stock, 'DepotId').waitFor();
    await cell(vehicles, inVehicle, 'VehicleId').waitFor();
    for (const t of [depots, vehicles]) expect((await actionIds(t)).filter((a) => /add|cross|delete|remove/i.test(a ?? ''))).toEqual([]);
    expect(await editable(depots, stock, 'DepotId')).toBe(false);
    expect(await editable(vehicles, inVehicle, 'VehicleId')).toBe(false);
    expect(await editable(vehicles, inVehicle, 'Minimum')).toBe(true);
    if (shots) await page.screenshot({ path: path.join(shots, 'article-stock.png'), fullPage: true });

    expect(await editable(depots, stock, 'Location')).toBe(true);
    await workspace.clearRequestLog();
    const offered = await page.evaluate(() => (globalThis as W).pieces.locationSuggestions('A1'));
    const requests = (await workspace.requestLog()).filter((r) => /articledepot/i.test(r.path));
    expect(requests).toHaveLength(1);
    const body = JSON.parse(requests[0]!.body) as Record<string, unknown>;
    expect([body.PageSize, body.GroupBy, JSON.stringify(body.Filters)]).toEqual([5, 'Location', '{"Operator":"AND","Conditions":[{"Rule":{"Location":"%A1"}}]}']);
    expect(offered).toContain('A1-03');
    expect(offered.every((l) => l.includes('A1'))).toBe(true);
  });

  it('offers the locations typed in a depot cell in a list under its editor, and the one picked is the cell\'s', async () => {
    const id = await article({ ProcessedInStock: true });
    const [depot] = (await fetchAll('depot')) as { Id: string }[];
    const stock = await create('articleDepot', { ArticleId: id, DepotId: depot!.Id, Location: 'B2-01', MinimumQuantity: 1 });
    await create('articleDepot', { ArticleId: await article({ ProcessedInStock: true }), DepotId: depot!.Id, Location: `A1-${tag()}`, MinimumQuantity: 1 });
    const s = await openArticle(id, 'stock');
    const depots = table(s, 'articleDepot');
    await cell(depots, stock, 'Location').click();
    const input = depots.locator('[data-editor-area] input');
    await input.waitFor();
    await input.fill('');
    await workspace.clearRequestLog();
    // The text lands as one entry: typed key by key on a busy machine, the two keys can fall
    // further apart than the search's pause, and "A" is then searched on its own (the pause
    // itself is checked in the field's own tests).
    await input.fill('A1');
    const list = page.locator('[data-suggestions]');
    await list.locator('[role="option"]').first().waitFor();
    const offered = (await list.locator('[role="option"]').allTextContents()).map((t) => t.trim());
    expect(offered.length).toBeGreaterThan(0);
    expect(offered.every((l) => l.includes('A1'))).toBe(true);
    // One search for the text typed (the tab's own stock reload asks without grouping).
    expect((await workspace.requestLog()).filter((r) => /articledepot/i.test(r.path) && r.body.includes('"GroupBy"'))).toHaveLength(1);
    // The list hangs under the editor of the cell, in the table's edit bar.
    const [bar, under] = await Promise.all([input.boundingBox(), list.boundingBox()]);
    expect(under!.y).toBeGreaterThanOrEqual(bar!.y + bar!.height - 1);
    expect(Math.abs(under!.x - bar!.x)).toBeLessThan(bar!.width);
    if (shots) await page.screenshot({ path: path.join(shots, 'article-location-suggestions.png') });
    await list.locator('[role="option"]', { hasText: offered[0]! }).first().click();
    await expect.poll(async () => (await record('articleDepot', stock))?.Location).toBe(offered[0]);
    await expect.poll(() => list.count()).toBe(0);
    expect(await cell(depots, stock, 'Location').textContent()).toContain(offered[0]);
  });

  it('a table whose records are not in the page shows no rows and asks the server nothing', async () => {
    const id = await article({});
    const [supplier] = (await fetchAll('articleSupplier')) as { Id: string }[];
    const row = await create('supplierArticle', { ArticleId: id, ArticleSupplierId: supplier!.Id, ArticleReferenceFromSupplier: 'REF-2', PurchaseUnitPrice: 4 });
    // The store forgets what it held (once the hub's word of the save is in): the row is on the server only.
    await page.waitForTimeout(500);
    await page.evaluate(() => (globalThis as W).pieces.reset('supplierArticle'));
    expect(await record('supplierArticle', row)).toBeNull();
    await page.evaluate(() => (globalThis as W).screens.closeTab('readOnlySuppliers'));
    await workspace.clearRequestLog();
    await page.evaluate((a) => (globalThis as W).pieces.openReadOnlySuppliers(a), id);
    const piece = page.locator('[data-piece="readOnlySuppliers"]');
    await table(piece, 'supplierArticle').waitFor();
    await page.waitForTimeout(500);
    expect(await piece.locator('td[data-item-id]').count()).toBe(0);
    expect((await workspace.requestLog()).filter((r) => /supplierarticle/i.test(r.path))).toEqual([]);
    // Once the page holds it, the same table shows it.
    await page.evaluate((a) => (globalThis as W).pieces.load('supplierArticle', 'ArticleId', a), id);
    await cell(piece, row, 'ArticleReferenceFromSupplier').waitFor();
    await page.evaluate(() => (globalThis as W).screens.closeTab('readOnlySuppliers'));
  });

  it('a read-only supplier table edits no cell and crosses out no row', async () => {
    const id = await article({});
    const [supplier] = (await fetchAll('articleSupplier')) as { Id: string }[];
    const row = await create('supplierArticle', { ArticleId: id, ArticleSupplierId: supplier!.Id, ArticleReferenceFromSupplier: 'REF-1', PurchaseUnitPrice: 3 });
    await page.evaluate((a) => (globalThis as W).pieces.openReadOnlySuppliers(a), id);
    const piece = page.locator('[data-piece="readOnlySuppliers"]');
    await cell(piece, row, 'ArticleReferenceFromSupplier').waitFor();
    for (const field of ['ArticleSupplierId', 'ArticleReferenceFromSupplier', 'PurchaseUnitPrice', 'PurchasePriceDate', 'PublicPrice'])
      expect(await editable(piece, row, field)).toBe(false);
    expect((await actionIds(piece)).filter((a) => /add|cross|delete|remove/i.test(a ?? ''))).toEqual([]);
  });
});

describe('the history tab', () => {
  it('"Retour" goes back to the tab the history was opened from', async () => {
    const s = await openArticle(await article({}), 'stock');
    await s.locator('[data-sheet-tab-button="history"]').click();
    const history = s.locator('[data-sheet-tab-panel="history"]');
    await history.getByRole('button', { name: 'Retour' }).click();
    await expect.poll(() => s.locator('[data-sheet-tab-panel="stock"]').isVisible()).toBe(true);
    expect(await history.isVisible()).toBe(false);
    await s.locator('[data-sheet-tab-button="fiche"]').click();
    await s.locator('[data-sheet-tab-button="history"]').click();
    await history.getByRole('button', { name: 'Retour' }).click();
    await expect.poll(() => s.locator('[data-sheet-tab-panel="fiche"]').isVisible()).toBe(true);
  });
});

describe('the devices tab', () => {
  it('refuses a type before a brand, then takes only a type of that brand; other articles\' pieces are not shown', async () => {
    const t = tag();
    const brandA = await create('deviceBrand', { Label: `Marque A ${t}` });
    const brandB = await create('deviceBrand', { Label: `Marque B ${t}` });
    const typeA = await create('deviceType', { Label: `Type A ${t}`, DeviceBrandId: brandA });
    await create('deviceType', { Label: `Type B ${t}`, DeviceBrandId: brandB });
    const id = await article({});
    const other = await article({});
    const foreign = await create('devicePiece', { ArticleId: other, DeviceBrandId: brandA, DeviceTypeId: typeA });
    await openArticle(other);
    const s = await openArticle(id, 'devices');
    const pieces = table(s, 'devicePiece');
    await pieces.locator('[data-action-id="add"] button').click();
    await expect.poll(async () => (await rowIds(pieces)).length).toBe(1);
    const [row] = await rowIds(pieces);
    expect(row).not.toBe(foreign);
    expect((await record('devicePiece', row!))?.ArticleId).toBe(id);

    const choose = async (field: string, text: string) => {
      await cell(pieces, row!, field).click();
      await pieces.locator('[data-editor-area] [data-combobox]').click();
      await page.locator('[data-combobox-list] [role="option"]', { hasText: text }).first().click();
    };
    await choose('DeviceTypeId', `Type A ${t}`);
    expect((await record('devicePiece', row!))?.DeviceTypeId ?? null).toBeNull();
    await choose('DeviceBrandId', `Marque A ${t}`);
    await expect.poll(async () => (await record('devicePiece', row!))?.DeviceBrandId).toBe(brandA);
    await choose('DeviceTypeId', `Type B ${t}`);
    expect((await record('devicePiece', row!))?.DeviceTypeId ?? null).toBeNull();
    await choose('DeviceTypeId', `Type A ${t}`);
    await expect.poll(async () => (await record('devicePiece', row!))?.DeviceTypeId).toBe(typeA);
    expect(await rowIds(pieces)).toEqual([row]);
  });
});
