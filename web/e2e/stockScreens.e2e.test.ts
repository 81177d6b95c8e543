// The stock and purchasing screens in Debian's Chromium against the devserver: marking
// reservations as prepared from the movement list, the movement sheet's stock preview, locks
// and purchase price, the purchase list's dialogs, the supplier order's reception and delivery
// address, and a supplier invoice's reconciliation (requests read from the devserver's log).
// Build the native devserver first.
import type { Locator, Page } from 'playwright-core';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { openScreensWorkspace, type ScreensWindow, type ScreensWorkspace } from './support/screensWorkspace';

type Stock = ScreensWindow['screens'] & {
  listActionOn(endpoint: string, actionId: string, ids: string[], filterTree?: unknown): Promise<void>;
  loadPage(endpoint: string, pageSize: number): Promise<number>;
  createLocal(endpoint: string, values: Record<string, unknown>): string;
  findRecord(endpoint: string, field: string, value: unknown): string | null;
  firstId(endpoint: string): Promise<string | null>;
};
type W = typeof globalThis & { screens: Stock };

let workspace: ScreensWorkspace;
let page: Page;
const types: Record<string, string> = {};
let articleId = '';
let depotId = '';
// The preview's own depot: the movements the other tests save move the first one's stock.
let previewDepotId = '';
let vehicleId = '';
let siteClientId = '';
let quotationId = '';

const create = (endpoint: string, values: Record<string, unknown>) => workspace.create(endpoint, values);
const record = (endpoint: string, id: string) => page.evaluate(([e, i]) => (globalThis as W).screens.record(e!, i!), [endpoint, id]);
const createLocal = (endpoint: string, values: Record<string, unknown>) =>
  page.evaluate(([e, v]) => (globalThis as W).screens.createLocal(e as string, v as Record<string, unknown>), [endpoint, values] as const);
const update = (endpoint: string, id: string, values: Record<string, unknown>) =>
  page.evaluate(([e, i, v]) => (globalThis as W).screens.update(e as string, i as string, v as Record<string, unknown>), [endpoint, id, values] as const);
const listAction = (endpoint: string, action: string, ids: string[], filterTree: unknown = null) =>
  page.evaluate(([e, a, i, f]) => void (globalThis as W).screens.listActionOn(e as string, a as string, i as string[], f), [endpoint, action, ids, filterTree] as const);

async function openSheet(endpoint: string, id: string) {
  await page.evaluate(([e, i]) => (globalThis as W).screens.openSheet(e!, i!), [endpoint, id]);
  const sheet = page.locator(`[data-entity-sheet="${endpoint}-${id}"]`);
  await sheet.locator('[data-sheet-title]').waitFor();
  return sheet;
}

/** The text of the message box shown last, once closed by its only button. */
async function messageBox(): Promise<string> {
  const message = page.locator('[data-dialog-message]').last();
  await message.waitFor();
  const text = (await message.textContent()) ?? '';
  await page.keyboard.press('Escape');
  await message.waitFor({ state: 'detached' });
  return text;
}

/**
 * Every row of a generic table inside `scope`, in order, each as its cells' texts by field (a
 * check box cell as "true" or "false"). The table draws only the rows in view: its grid is
 * scrolled from top to bottom, each step read once the rows at the bottom of the view are
 * drawn, and the rows' positions must then run from 0 without a gap.
 */
async function tableRows(scope: Locator): Promise<Map<string, Record<string, string>>> {
  const grid = scope.locator('[data-table-grid]');
  await grid.waitFor();
  await grid.evaluate((el) => {
    el.scrollTop = 0;
  });
  const byIndex = new Map<number, [string, Record<string, string>]>();
  for (let step = 0; ; step++) {
    if (step > 500) throw new Error('the table did not reach its end');
    const seen = await grid.evaluate(async (el) => {
      const drawn = () => {
        const bottom = Math.min(el.scrollTop + el.clientHeight, el.scrollHeight) - 2;
        return [...el.querySelectorAll<HTMLElement>('tbody tr[data-index]')].some((tr) => tr.offsetTop <= bottom && bottom < tr.offsetTop + tr.offsetHeight);
      };
      for (let i = 0; i < 100 && !drawn(); i++) await new Promise((r) => requestAnimationFrame(r));
      const rows = [...el.querySelectorAll('tbody tr[data-index]')].flatMap((tr) => {
        const cells = [...tr.querySelectorAll<HTMLElement>('td[data-item-id][data-field]')];
        if (cells.length === 0) return [];
        const values = Object.fromEntries(
          cells.map((td) => {
            const check = td.querySelector('[role=checkbox]');
            return [td.dataset.field!, check ? String(check.getAttribute('aria-checked') === 'true') : (td.textContent ?? '').trim()];
          }),
        );
        return [[Number(tr.getAttribute('data-index')), cells[0]!.dataset.itemId!, values] as const];
      });
      const atEnd = el.scrollTop + el.clientHeight >= el.scrollHeight - 1;
      el.scrollTop += Math.max(1, el.clientHeight - 40);
      return { rows, atEnd };
    });
    for (const [index, id, values] of seen.rows) byIndex.set(index, [id, values]);
    if (seen.atEnd) break;
  }
  const indices = [...byIndex.keys()].sort((a, b) => a - b);
  expect(indices).toEqual(indices.map((_, i) => i));
  return new Map(indices.map((i) => byIndex.get(i)!));
}

/** Applies one filter of the table's filter bar: its field, then (for a number) its operator and typed value, else its choice. */
async function addFilter(table: Locator, field: string, value: string, operator?: string) {
  const builder = table.locator('[data-filter-builder]');
  await builder.locator('> input').click();
  await builder.locator('[data-filter-step="field"] button', { hasText: new RegExp(`^${field}`) }).first().click();
  if (operator) {
    await builder.locator('[data-filter-step="operator"] button').filter({ has: page.locator('span.font-mono', { hasText: new RegExp(`^${operator}$`) }) }).first().click();
    await builder.locator('> input').fill(value);
    await builder.locator('> input').press('Enter');
  } else await builder.locator('[data-filter-step="value"] button', { hasText: new RegExp(`^${value}$`) }).first().click();
}

/** The record as the devserver stores it (read with the administrator's token), or null. */
async function stored(endpoint: string, id: string): Promise<Record<string, unknown> | null> {
  const answer = await fetch(`${workspace.servers.businessRoot}${endpoint}/fetch`, {
    method: 'POST',
    headers: { Authorization: `Bearer ${workspace.adminToken}`, 'Content-Type': 'application/json' },
    body: JSON.stringify({ Filters: { Operator: 'AND', Conditions: [{ Rule: { Id: id } }] }, PageSize: 1 }),
  });
  const page = (await answer.json()) as { Data?: Record<string, unknown>[] };
  return page.Data?.[0] ?? null;
}

const posts = async (path: string) =>
  (await workspace.requestLog()).filter((r) => r.method === 'POST' && r.path.endsWith(path)).map((r) => JSON.parse(r.body || 'null') as Record<string, unknown>);

beforeAll(async () => {
  workspace = await openScreensWorkspace();
  page = workspace.page;
  await page.evaluate(() => (globalThis as W).screens.loadPage('movementType', 100));
  for (const [key, label] of [['exit', 'Sortie de stock'], ['entry', 'Entrée en stock'], ['reservation', 'Réservation client'], ['purchase', 'Achat fournisseur']] as const)
    types[key] = (await page.evaluate((l) => (globalThis as W).screens.findRecord('movementType', 'Label', l), label))!;
  await page.evaluate(() => (globalThis as W).screens.loadPage('article', 5));
  articleId = (await page.evaluate(() => (globalThis as W).screens.ids('article')[0]!))!;
  depotId = await create('depot', { Name: 'Dépôt Test Nord' });
  await create('articleDepot', { ArticleId: articleId, DepotId: depotId, Available: 10, Reserved: 4 });
  previewDepotId = await create('depot', { Name: 'Dépôt Test Sud' });
  await create('articleDepot', { ArticleId: articleId, DepotId: previewDepotId, Available: 10, Reserved: 4 });
  vehicleId = await create('vehicle', { Designation: 'Kangoo 12' });
  await page.evaluate(() => (globalThis as W).screens.loadPage('siteClient', 20));
  quotationId = (await page.evaluate(() => (globalThis as W).screens.firstId('quotation')))!;
  siteClientId = (await page.evaluate(() => {
    const s = (globalThis as W).screens;
    return s.ids('siteClient').find((id) => s.record('siteClient', id)!.SiteId) ?? null;
  }))!;
}, 240_000);
afterAll(async () => {
  await workspace?.close();
});
// A test that failed with a box or a dialog open leaves none to the next.
afterEach(async () => {
  for (let i = 0; i < 10 && (await page.locator('[data-dialog-backdrop]').count()) > 0; i++) await page.keyboard.press('Escape');
});

describe('the movement list', () => {
  it('marks the selection or the filter\'s reservations as prepared, and says how many', async () => {
    const reservation = () => create('movement', { MovementTypeId: types.reservation, ArticleId: articleId, Quantity: 1, Reserved: true, PreparedReservation: false, DepotId: depotId, SiteClientId: siteClientId, QuotationId: quotationId });
    const a = await reservation();
    const b = await reservation();
    const exit = await create('movement', { MovementTypeId: types.exit, ArticleId: articleId, Quantity: 1, DepotId: depotId });
    // The count is held back a moment, to read the dialog while it counts.
    await page.route('**/movement/fetch', async (route) => {
      await new Promise((r) => setTimeout(r, 800));
      await route.continue();
    });
    await workspace.clearRequestLog();
    await listAction('movement', 'markReservationsPrepared', [a, b]);
    const dialog = page.getByTestId('mark-prepared-dialog');
    await dialog.waitFor();
    expect(await dialog.locator('label').first().textContent()).toBe('À partir de la sélection (2)');
    expect(await dialog.locator('label').nth(1).textContent()).toBe('À partir du filtre (comptage...)');
    await expect.poll(() => dialog.locator('label').nth(1).textContent()).toMatch(/^À partir du filtre \(\d+ à préparer\)$/);
    await page.unroute('**/movement/fetch');
    await dialog.getByRole('button', { name: 'Valider' }).click();
    expect(await messageBox()).toBe('2 réservation(s) marquée(s) préparée(s).');
    expect(await posts('/movement/mark-reservations-prepared')).toEqual([{ movementIds: [a, b] }]);

    // Nothing left to prepare in this selection.
    await listAction('movement', 'markReservationsPrepared', [a, exit]);
    await dialog.getByRole('button', { name: 'Valider' }).click();
    expect(await messageBox()).toBe('Aucune réservation à préparer dans la sélection.');

    // The filter mode posts the list's tree as it stands; the server scopes it.
    const c = await create('movement', { MovementTypeId: types.reservation, ArticleId: articleId, Quantity: 2, Reserved: true, PreparedReservation: false, DepotId: depotId, SiteClientId: siteClientId, QuotationId: quotationId, Label: 'Lot filtre' });
    const d = await create('movement', { MovementTypeId: types.reservation, ArticleId: articleId, Quantity: 2, Reserved: true, PreparedReservation: false, DepotId: depotId, SiteClientId: siteClientId, QuotationId: quotationId, Label: 'Lot filtre' });
    const e = await create('movement', { MovementTypeId: types.reservation, ArticleId: articleId, Quantity: 2, Reserved: true, PreparedReservation: false, DepotId: depotId, SiteClientId: siteClientId, QuotationId: quotationId, Label: 'Lot filtre' });
    const tree = { Operator: 'AND', Conditions: [{ Rule: { Label: 'Lot filtre' } }] };
    await workspace.clearRequestLog();
    await listAction('movement', 'markReservationsPrepared', [], tree);
    await expect.poll(() => dialog.locator('label').nth(1).textContent()).toBe('À partir du filtre (3 à préparer)');
    expect(await dialog.locator('input[data-mode=selected]').isDisabled()).toBe(true);
    await dialog.getByRole('button', { name: 'Valider' }).click();
    expect(await messageBox()).toBe('3 réservation(s) marquée(s) préparée(s).');
    expect(await posts('/movement/mark-reservations-prepared')).toEqual([{ filterTree: tree }]);
    // The server's change events bring the marks to the page.
    await expect.poll(async () => Promise.all([c, d, e].map(async (id) => (await record('movement', id))?.PreparedReservation))).toEqual([true, true, true]);
    expect(workspace.pageErrors).toEqual([]);
  });
});

describe('the movement sheet', () => {
  const preview = (sheet: ReturnType<Page['locator']>) => ({
    caption: () => sheet.locator('[data-stock-preview-caption]').textContent(),
    figures: async () => [await sheet.locator('[data-stock-before]').textContent(), await sheet.locator('[data-stock-after]').textContent()],
  });

  it('previews a new exit from a depot, then its reserved stock, and an entry into a vehicle never stocked there', async () => {
    const exit = await createLocal('movement', { MovementTypeId: types.exit, ArticleId: articleId, DepotId: previewDepotId, Quantity: 3 });
    const sheet = await openSheet('movement', exit);
    const shown = preview(sheet);
    await expect.poll(shown.caption).toBe('Stock disponible Dépôt Test Sud');
    expect(await shown.figures()).toEqual(['10', '7']);
    await update('movement', exit, { Reserved: true });
    await expect.poll(shown.caption).toBe('Stock réservé Dépôt Test Sud');
    await expect.poll(shown.figures).toEqual(['4', '1']);

    const entry = await createLocal('movement', { MovementTypeId: types.entry, ArticleId: articleId, VehicleId: vehicleId, Quantity: 2 });
    const vehicleSheet = await openSheet('movement', entry);
    const inVehicle = preview(vehicleSheet);
    await expect.poll(inVehicle.caption).toBe('Stock véhicule Kangoo 12');
    expect(await inVehicle.figures()).toEqual(['0', '2']);
    expect(workspace.pageErrors).toEqual([]);
  });

  it('shows a saved movement without preview, its origin, quantity and place locked', async () => {
    const id = await create('movement', { MovementTypeId: types.exit, ArticleId: articleId, DepotId: depotId, Quantity: 3 });
    const sheet = await openSheet('movement', id);
    await sheet.locator('[data-field=Quantity]').waitFor();
    expect(await sheet.locator('[data-stock-preview]').count()).toBe(0);
    for (const field of ['ArticleId', 'MovementTypeId', 'Quantity', 'DepotId'])
      expect(await sheet.locator(`[data-field=${field}]`).getAttribute('title')).toBe('Mouvement enregistré : origine, quantité et emplacement ne se modifient plus');
  });

  it('passes a saved purchase\'s price to its article, never an exit\'s nor a refused save\'s', async () => {
    const today = new Date();
    const localToday = `${today.getFullYear()}-${String(today.getMonth() + 1).padStart(2, '0')}-${String(today.getDate()).padStart(2, '0')}`;
    const box = (sheet: ReturnType<Page['locator']>) => sheet.getByText("Mise à jour du prix d'achat de l'article");
    const before = (await record('article', articleId))!;

    // Refused by validation (a reservation without client): the article keeps its price.
    const refused = await createLocal('movement', { MovementTypeId: types.purchase, ArticleId: articleId, DepotId: depotId, Quantity: 2, Price: 17.456, Reserved: true });
    let sheet = await openSheet('movement', refused);
    await box(sheet).click();
    await sheet.locator('[data-sheet-banner] [data-sheet-action=save] button').click();
    await messageBox();
    expect((await record('article', articleId))!.PurchaseUnitPrice).toBe(before.PurchaseUnitPrice);

    const exit = await createLocal('movement', { MovementTypeId: types.exit, ArticleId: articleId, DepotId: depotId, Quantity: 1, Price: 99 });
    sheet = await openSheet('movement', exit);
    await sheet.locator('[data-field=Price]').waitFor();
    expect(await box(sheet).count()).toBe(0);

    const bought = await createLocal('movement', { MovementTypeId: types.purchase, ArticleId: articleId, DepotId: depotId, Quantity: 2, Price: 17.456 });
    sheet = await openSheet('movement', bought);
    await box(sheet).click();
    await workspace.clearRequestLog();
    await sheet.locator('[data-sheet-banner] [data-sheet-action=save] button').click();
    await expect.poll(async () => (await record('article', articleId))!.PurchaseUnitPrice).toBe(17.46);
    expect(String((await record('article', articleId))!.PurchasePriceDate).slice(0, 10)).toBe(localToday);
    await expect.poll(async () => (await workspace.requestLog()).filter((r) => r.method === 'PATCH').map((r) => r.path)).toContain('/api/article');
    expect(workspace.pageErrors).toEqual([]);
  });

  it('offers every movement type with reservations on, and only those not reserved with them off', async () => {
    const setReservations = (on: boolean) =>
      page.evaluate((value) => {
        const s = (globalThis as W).screens;
        const found = s.findRecord('parameter', 'Name', 'withReservations');
        if (found) s.update('parameter', found, { Value: value, Type: 'bit' });
        else s.createLocal('parameter', { Name: 'withReservations', Value: value, Type: 'bit' });
      }, String(on));
    const offered = async (sheet: ReturnType<Page['locator']>) => {
      await sheet.locator('[data-field=MovementTypeId] [data-combobox]').click();
      const options = page.getByRole('option');
      await expect.poll(() => options.filter({ hasText: 'Sortie de stock' }).count()).toBeGreaterThan(0);
      const texts = await options.allTextContents();
      await page.keyboard.press('Escape');
      return texts;
    };
    await setReservations(true);
    const id = await createLocal('movement', { ArticleId: articleId, DepotId: depotId, Quantity: 1 });
    const sheet = await openSheet('movement', id);
    const withThem = await offered(sheet);
    expect(withThem).toEqual(expect.arrayContaining(['Sortie de stock', 'Entrée en stock', 'Réservation client', 'Achat fournisseur']));
    await sheet.locator('[data-field=MovementTypeId] [data-combobox]').click();
    await page.getByRole('option').filter({ hasText: 'Réservation client' }).first().click();
    await expect.poll(async () => (await record('movement', id))!.MovementTypeId).toBe(types.reservation);
    if (process.env.VORLANE_SCREENS_DIR) await page.screenshot({ path: `${process.env.VORLANE_SCREENS_DIR}/movement-reservation-type.png` });
    await setReservations(false);
    const without = await offered(sheet);
    expect(without).toContain('Sortie de stock');
    expect(without).not.toContain('Réservation client');
    expect(workspace.pageErrors).toEqual([]);
  });
});

const SWITCHES = [
  'PrintCostedOrder', 'SkipFirstLine', 'UpdateArticlePurchasePriceWithPublicPrice', 'UpdateArticlePurchasePriceWithNetPrice',
  'UpdateArticleSalePriceWithPublicPrice', 'UpdateArticleSalePriceWithPurchasePrice', 'UpdateArticleSalePriceWithCostPrice',
  'AddNewArticle', 'LoadReference', 'LoadScanningCode', 'LoadBrandReference', 'SearchBrandReference', 'UpdateReference',
  'UpdateArticleName', 'UpdateFamilyAndCategory', 'UpdateBrandAndBrandReference',
];
const supplier = (name: string) => create('articleSupplier', { ...Object.fromEntries(SWITCHES.map((s) => [s, false])), Name: name });

describe('the purchase list and sheet', () => {
  it('offers the cached purchases not on an order to a price request, and warns of what is missing', async () => {
    const mine = await create('purchase', { ArticleId: articleId, Designation: 'Vanne de test', Amount: 2 });
    await page.evaluate(() => (globalThis as W).screens.loadPage('purchase', 200));
    const expected = await page.evaluate(() => {
      const s = (globalThis as W).screens;
      return s.ids('purchase').filter((id) => !s.record('purchase', id)!.SupplierOrderId);
    });
    await listAction('purchase', 'requestPriceQuote', []);
    const dialog = page.getByTestId('price-request-dialog');
    await dialog.locator('[data-price-request-rows]').waitFor();
    const rows = await tableRows(dialog.locator('[data-price-request-rows]'));
    expect([...rows.keys()].sort()).toEqual([...expected].sort());
    // Every one ticked at first; the test's purchase shows its article's reference and its quantity.
    expect([...rows.values()].every((r) => r.Selected === 'true')).toBe(true);
    const reference = String((await record('article', articleId))!.Reference);
    expect(rows.get(mine)).toMatchObject({ Reference: reference, Designation: 'Vanne de test', Quantity: '2' });
    await page.screenshot({ path: '/tmp/stock-price-request.png' });
    await dialog.getByRole('button', { name: 'Tout décocher' }).click();
    await dialog.getByRole('button', { name: 'Imprimer' }).click();
    expect(await messageBox()).toBe('Veuillez sélectionner un ou plusieurs achats.');
    await dialog.getByRole('button', { name: 'Tout cocher' }).click();
    await dialog.getByRole('button', { name: 'Imprimer' }).click();
    expect(await messageBox()).toBe('Veuillez sélectionner un fournisseur.');
    expect(await dialog.isVisible()).toBe(true);
    await dialog.getByRole('button', { name: 'Annuler' }).last().click();
    await dialog.waitFor({ state: 'detached' });
  });

  it('leaves out the purchases without supplier from an order generation, keeping the dialog when none is left', async () => {
    const a = await create('purchase', { ArticleId: articleId, Designation: 'Joint fibre', Amount: 1 });
    const b = await create('purchase', { ArticleId: articleId, Designation: '', Amount: 1 });
    await listAction('purchase', 'generateSupplierOrders', [a, b]);
    const dialog = page.getByTestId('generate-orders-dialog');
    await dialog.waitFor();
    expect(await dialog.locator('label').first().textContent()).toBe('À partir de la sélection (2)');
    await dialog.getByRole('button', { name: 'Générer' }).click();
    expect(await messageBox()).toBe('2 achat(s) sans fournisseur seront écartés : Joint fibre, —');
    expect(await dialog.isVisible()).toBe(true);
    await dialog.getByRole('button', { name: 'Annuler' }).last().click();
  });

  it('shows a purchase of a finished order read-only', async () => {
    const sup = await supplier('Négoce Finie');
    const order = await create('supplierOrder', { SupplierOrderNumber: 'CF-FINIE', ArticleSupplierId: sup, DepotId: depotId, Finished: true });
    const purchase = await create('purchase', { ArticleId: articleId, Designation: 'Circulateur', Amount: 1, SupplierOrderId: order, ArticleSupplierId: sup });
    const sheet = await openSheet('purchase', purchase);
    await expect.poll(() => sheet.locator('[data-field=Label]').getAttribute('title')).toBe('Ligne d\'une commande terminée : décochez « Terminée » sur la commande');
    expect(await sheet.locator('[data-field=Label] input').getAttribute('readonly')).not.toBeNull();
  });
  it('filters the article\'s movements with the movement list\'s filters', async () => {
    const article = await create('article', { Reference: 'ART-FILTRE', Label: 'Article des filtres' });
    await create('movement', { MovementTypeId: types.purchase, ArticleId: article, DepotId: depotId, Quantity: 2 });
    const exit = await create('movement', { MovementTypeId: types.exit, ArticleId: article, DepotId: depotId, Quantity: 1 });
    const purchase = await create('purchase', { ArticleId: article, Designation: 'Achat filtré', Amount: 1 });
    const sheet = await openSheet('purchase', purchase);
    await sheet.locator('[data-sheet-tab-button="mouvements"]').click();
    const table = sheet.locator('[data-article-movements]');
    await expect.poll(() => table.locator('tbody tr[data-index]').count()).toBe(2);
    await addFilter(table, 'Sens', 'Sortie');
    await expect.poll(() => table.locator('tbody tr[data-index] td[data-item-id]').evaluateAll((cells) => [...new Set(cells.map((c) => c.getAttribute('data-item-id')))])).toEqual([exit]);
    await page.screenshot({ path: '/tmp/screens2-shots/purchase-movements-filtered.png' });
  });
});

describe('the supplier order sheet', () => {
  it('receives a finished order: the received quantities, the amount, every row posted', async () => {
    const sup = await supplier('Négoce Réception');
    const order = await create('supplierOrder', { SupplierOrderNumber: 'CF-RECEP', ArticleSupplierId: sup, DepotId: depotId, Finished: false });
    const line = (designation: string, amount: number, price: number) =>
      create('purchase', { SupplierOrderId: order, ArticleSupplierId: sup, ArticleId: articleId, DepotId: depotId, Designation: designation, Amount: amount, Price: price, TotalPrice: amount * price, Delivered: 0, RemainingArticles: amount });
    const lines = [await line('Vase expansion', 2, 12.5), await line('Purgeur', 1, 7.25), await line('Manomètre', 4, 3)];
    const sheet = await openSheet('supplierOrder', order);
    const receive = sheet.locator('[data-sheet-banner] [data-sheet-action=receive]');
    await receive.waitFor();
    expect(await receive.locator('button').isDisabled()).toBe(true);
    expect(await receive.getAttribute('title') ?? await receive.locator('button').getAttribute('title')).toBe('Cochez « Terminée » pour réceptionner la commande');
    await update('supplierOrder', order, { Finished: true });
    await expect.poll(() => receive.locator('button').isDisabled()).toBe(false);
    await receive.locator('button').click();
    const modal = page.getByTestId('reception-modal');
    await modal.locator('[data-reception-rows]').waitFor();
    const cell = (id: string, field: string) => modal.locator(`td[data-item-id="${id}"][data-field="${field}"]`).first();
    expect([...(await tableRows(modal.locator('[data-reception-rows]'))).keys()]).toEqual(lines);
    // Reçu starts at what remains; brought below 0 it is 0, and Reste follows. (The table reads a
    // leading minus as taken off the cell's value: 4 less 10.)
    expect(await cell(lines[2]!, 'Received').textContent()).toBe('4');
    await cell(lines[2]!, 'Received').click();
    const bar = modal.locator('[data-editor-area] [data-bar-input]');
    await bar.fill('-10');
    await bar.press('Enter');
    await expect.poll(() => cell(lines[2]!, 'Received').textContent()).toBe('0');
    expect(await cell(lines[2]!, 'Rest').textContent()).toBe('4');
    // Received whole, a line has nothing left and cannot be settled; one with a remainder can.
    expect(await cell(lines[0]!, 'Rest').textContent()).toBe('0');
    expect(await cell(lines[0]!, 'Clear').getAttribute('data-readonly')).toBe('true');
    expect(await cell(lines[2]!, 'Clear').getAttribute('data-readonly')).toBeNull();
    const cleared = () => cell(lines[2]!, 'Clear').locator('[role=checkbox]').getAttribute('aria-checked');
    for (const choice of ['true', 'false']) {
      await cell(lines[2]!, 'Clear').click();
      await modal.locator(`[data-editor-area] [data-boolean-choice="${choice}"]`).click();
      await expect.poll(cleared).toBe(choice);
    }
    expect(await cell(lines[0]!, 'Reference').textContent()).toBe(String((await record('article', articleId))!.Reference));
    expect((await modal.locator('[data-reception-total]').textContent())!.replace(/\s/g, ' ')).toBe('MONTANT REÇU32,25 €');
    expect(await modal.getByRole('button', { name: 'Valider' }).isDisabled()).toBe(true);
    await modal.locator('[data-reception-number] input').fill('  BL-7781 ');
    await page.screenshot({ path: '/tmp/stock-reception.png' });
    await workspace.clearRequestLog();
    await modal.getByRole('button', { name: 'Valider' }).click();
    expect(await messageBox()).toBe('Réception enregistrée (BL BL-7781).');
    const [posted] = await posts(`/supplierOrder/${order}/receive`);
    expect(posted!.deliveryNoteNumber).toBe('BL-7781');
    expect(posted!.lines).toEqual([
      { purchaseId: lines[0], receivedQuantity: 2, clear: false },
      { purchaseId: lines[1], receivedQuantity: 1, clear: false },
      { purchaseId: lines[2], receivedQuantity: 0, clear: false },
    ]);
    // The server brought the lines and the order up to date.
    await expect.poll(async () => (await record('supplierOrder', order))?.Partial).toBe(true);
    expect((await record('purchase', lines[0]!))!.Cleared).toBe(true);
    expect((await record('purchase', lines[2]!))!.RemainingArticles).toBe(4);
    expect(workspace.pageErrors).toEqual([]);
  });

  it('reports a reception the server refuses, the order saved first and nothing received', async () => {
    const sup = await supplier('Négoce Refus');
    const order = await create('supplierOrder', { SupplierOrderNumber: 'CF-REFUS', ArticleSupplierId: sup, DepotId: depotId, Finished: false });
    const line = await create('purchase', { SupplierOrderId: order, ArticleSupplierId: sup, ArticleId: articleId, DepotId: depotId, Designation: 'Raccord', Amount: 2, Price: 5, TotalPrice: 10, Delivered: 0, RemainingArticles: 2 });
    const sheet = await openSheet('supplierOrder', order);
    await update('supplierOrder', order, { Finished: true });
    await workspace.clearRequestLog();
    await sheet.locator('[data-sheet-banner] [data-sheet-action=receive] button').click();
    const modal = page.getByTestId('reception-modal');
    await modal.locator(`td[data-item-id="${line}"]`).first().waitFor();
    // Someone reopens the order while the reception is being typed: the server refuses it.
    const reopened = await fetch(`${workspace.servers.businessRoot}supplierOrder`, {
      method: 'PATCH',
      headers: { Authorization: `Bearer ${workspace.adminToken}`, 'Content-Type': 'application/json' },
      body: JSON.stringify([{ Id: order, Finished: false }]),
    });
    expect(reopened.ok).toBe(true);
    await modal.locator('[data-reception-number] input').fill('BL-REFUS');
    await modal.getByRole('button', { name: 'Valider' }).click();
    const box = page.locator('[role=dialog]:has([data-dialog-message])').last();
    await box.waitFor();
    expect(await box.locator('h3').textContent()).toBe('Réception');
    expect(await messageBox()).toBe("L'opération a été refusée par le serveur (code SupplierOrderNotFinished).");
    const log = await workspace.requestLog();
    const receive = log.findIndex((r) => r.method === 'POST' && r.path.endsWith(`/supplierOrder/${order}/receive`));
    expect(log[receive]!.status).toBe(409);
    // The page's Finished went to the server before the reception was asked for.
    const saved = log.findIndex((r) => r.method !== 'GET' && /\/supplierOrder$/i.test(r.path) && r.body.includes('"Finished":true'));
    expect(saved).toBeGreaterThanOrEqual(0);
    expect(saved).toBeLessThan(receive);
    // Read back from the server: the line received nothing, no entry movement was made.
    await page.evaluate((id) => (globalThis as W).screens.forget('purchase', [id]), line);
    await page.evaluate(() => (globalThis as W).screens.loadPage('purchase', 500));
    const back = (await record('purchase', line))!;
    expect([back.Delivered, back.RemainingArticles, back.Cleared]).toEqual([0, 2, false]);
    expect(log.filter((r) => r.method !== 'GET' && /\/(movement|purchase)$/i.test(r.path))).toEqual([]);
    expect(workspace.pageErrors).toEqual([]);
  });

  it('duplicates an order once confirmed: saved first, the copy and its lines made by the server', async () => {
    const sup = await supplier('Négoce Copie');
    const order = await create('supplierOrder', { SupplierOrderNumber: 'CF-COPIE', ArticleSupplierId: sup, DepotId: depotId, Finished: true });
    await create('purchase', { SupplierOrderId: order, ArticleSupplierId: sup, ArticleId: articleId, DepotId: depotId, Designation: 'Filtre', Amount: 3, Price: 4, TotalPrice: 12, Delivered: 3, RemainingArticles: 0, Cleared: true });
    const sheet = await openSheet('supplierOrder', order);
    const duplicate = sheet.locator('[data-sheet-banner] [data-sheet-action=duplicate] button');
    /** The box on top: its title and text, answered with its first button (no) or its last (yes, OK). */
    const answer = async (which: 'first' | 'last') => {
      const box = page.locator('[role=dialog]:has([data-dialog-message])').last();
      await box.waitFor();
      const element = (await box.elementHandle())!;
      const shown = [await box.locator('h3').textContent(), await box.locator('[data-dialog-message]').textContent()];
      await box.locator('button:not([aria-label])')[which]().click();
      await element.waitForElementState('hidden');
      return shown;
    };
    await update('supplierOrder', order, { SupplierOrderNumber: 'CF-COPIE-2' });
    await workspace.clearRequestLog();
    // Refused at the question: the order is saved, nothing is copied.
    await duplicate.click();
    expect(await answer('first')).toEqual(['Dupliquer', 'Dupliquer la commande fournisseur CF-COPIE-2 ?']);
    expect(await posts(`/supplierOrder/${order}/duplicate`)).toEqual([]);
    expect(await page.evaluate((id) => (globalThis as W).screens.isChanged('supplierOrder', id), order)).toBe(false);

    await duplicate.click();
    expect(await answer('last')).toEqual(['Dupliquer', 'Dupliquer la commande fournisseur CF-COPIE-2 ?']);
    expect(await answer('last')).toEqual(['Dupliquer', 'Commande fournisseur dupliquée.']);
    expect(await posts(`/supplierOrder/${order}/duplicate`)).toEqual([null]);
    // The copy comes to the page with the server's change: not finished, its line still to receive.
    const copyId = () => page.evaluate(() => (globalThis as W).screens.findRecord('supplierOrder', 'SupplierOrderNumber', 'CF-COPIE-2 (copie)'));
    await expect.poll(copyId).not.toBeNull();
    const copy = (await copyId())!;
    expect((await record('supplierOrder', copy))!.Finished).toBe(false);
    await page.evaluate(() => (globalThis as W).screens.loadPage('purchase', 500));
    const lines = await page.evaluate((c) => {
      const s = (globalThis as W).screens;
      return s.ids('purchase').map((id) => s.record('purchase', id)!).filter((p) => p.SupplierOrderId === c).map((p) => [p.Designation, p.Delivered, p.RemainingArticles, p.Cleared]);
    }, copy);
    expect(lines).toEqual([['Filtre', 0, 3, false]]);
    expect(workspace.pageErrors).toEqual([]);
  });

  it('delivers at the supplier without site as none, and drops a site typed in when the client is chosen', async () => {
    const sup = await supplier('Négoce Sans Site');
    const clientSite = (await record('siteClient', siteClientId))!.SiteId;
    const order = await create('supplierOrder', { SupplierOrderNumber: 'CF-ADRESSE', ArticleSupplierId: sup, DepotId: depotId, SiteClientId: siteClientId });
    const sheet = await openSheet('supplierOrder', order);
    const address = sheet.locator('[data-delivery-address]');
    await address.locator('[data-combobox]').click();
    await page.locator('[data-combobox-list] [role=option]', { hasText: 'Chez le client' }).click();
    await expect.poll(async () => (await record('supplierOrder', order))!.SiteId).toBe(clientSite);
    expect(await address.getAttribute('data-delivery-address')).toBe('client');
    await address.locator('[data-combobox]').click();
    await page.locator('[data-combobox-list] [role=option]', { hasText: 'Chez le fournisseur' }).click();
    await expect.poll(async () => (await record('supplierOrder', order))!.SiteId).toBeNull();
    expect(await address.getAttribute('data-delivery-address')).toBe('none');
    expect(await address.locator('[data-combobox]').textContent()).toContain('Aucune');

    await sheet.getByRole('button', { name: 'Créer un nouveau site' }).click();
    const typed = (await record('supplierOrder', order))!.SiteId as string;
    expect(await record('site', typed)).not.toBeNull();
    await address.locator('[data-combobox]').click();
    await page.locator('[data-combobox-list] [role=option]', { hasText: 'Chez le client' }).click();
    await expect.poll(async () => (await record('supplierOrder', order))!.SiteId).toBe(clientSite);
    expect(await record('site', typed)).toBeNull();
  });

  it('filters its movements with the movement list\'s filters', async () => {
    const sup = await supplier('Négoce Filtres');
    const order = await create('supplierOrder', { SupplierOrderNumber: 'CF-FILTRES', ArticleSupplierId: sup, DepotId: depotId, Finished: false });
    await create('movement', { MovementTypeId: types.purchase, ArticleId: articleId, DepotId: depotId, Quantity: 2, SupplierOrderId: order });
    await create('movement', { MovementTypeId: types.exit, ArticleId: articleId, DepotId: depotId, Quantity: 1, SupplierOrderId: order });
    const sheet = await openSheet('supplierOrder', order);
    await sheet.locator('[data-sheet-tab-button="movements"]').click();
    const table = sheet.locator('[data-order-movements]');
    await expect.poll(() => table.locator('tbody tr[data-index]').count()).toBe(2);
    const builder = table.locator('[data-filter-builder]');
    await builder.locator('> input').click();
    const fields = (await builder.locator('[data-filter-step="field"] button').allTextContents()).join(' | ');
    for (const label of ['Filtres rapides', 'Sens', 'BL', 'Devis', 'Rendez-vous', 'Commande', 'Technicien', 'Quantité', 'Montant', 'Réservé']) expect(fields).toContain(label);
    await builder.locator('[data-filter-step="field"] button', { hasText: 'Filtres rapides' }).first().click();
    await page.keyboard.press('Escape');
  });

  it('asks before receiving more than a line awaits, naming both quantities, and records the confirmation', async () => {
    const sup = await supplier('Négoce Surplus');
    const order = await create('supplierOrder', { SupplierOrderNumber: 'CF-PLUS', ArticleSupplierId: sup, DepotId: depotId, Finished: true });
    const line = await create('purchase', { SupplierOrderId: order, ArticleSupplierId: sup, ArticleId: articleId, DepotId: depotId, Designation: 'Vanne 3 voies', Amount: 2, Price: 40, TotalPrice: 80, Delivered: 0, RemainingArticles: 2 });
    const sheet = await openSheet('supplierOrder', order);
    await sheet.locator('[data-sheet-banner] [data-sheet-action=receive] button').click();
    const modal = page.getByTestId('reception-modal');
    const received = modal.locator(`td[data-item-id="${line}"][data-field="Received"]`).first();
    await received.waitFor();
    await received.click();
    const bar = modal.locator('[data-editor-area] [data-bar-input]');
    await bar.fill('5');
    await bar.press('Enter');
    await expect.poll(() => received.textContent()).toBe('5');
    await modal.locator('[data-reception-number] input').fill('BL-PLUS');
    await workspace.clearRequestLog();
    const question = page.locator('[role=dialog]:has([data-dialog-message])').last();
    // Declined: the modal stays, nothing is sent.
    await modal.getByRole('button', { name: 'Valider' }).click();
    await question.waitFor();
    const text = (await question.locator('[data-dialog-message]').textContent()) ?? '';
    expect(text).toContain('Vous réceptionnez plus que la commande');
    expect(text).toContain('5 reçu(s) pour 2 attendu(s)');
    await page.screenshot({ path: '/tmp/stock-over-receipt.png' });
    await question.getByRole('button', { name: 'Annuler' }).click();
    await question.waitFor({ state: 'detached' });
    expect(await posts(`/supplierOrder/${order}/receive`)).toEqual([]);
    await modal.waitFor();
    // Confirmed: the line goes with its confirmation, and the server takes the 5.
    await modal.getByRole('button', { name: 'Valider' }).click();
    await question.getByRole('button', { name: 'Confirmer' }).click();
    expect(await messageBox()).toBe('Réception enregistrée (BL BL-PLUS).');
    const [posted] = await posts(`/supplierOrder/${order}/receive`);
    expect(posted!.lines).toEqual([{ purchaseId: line, receivedQuantity: 5, clear: false, overReceiptConfirmed: true }]);
    await expect.poll(async () => (await stored('purchase', line))?.Delivered).toBe(5);
    expect(workspace.pageErrors).toEqual([]);
  });

  it('lets no reception over what a line awaits through the server without its confirmation', async () => {
    const sup = await supplier('Négoce Sans Question');
    const order = await create('supplierOrder', { SupplierOrderNumber: 'CF-PLUS-API', ArticleSupplierId: sup, DepotId: depotId, Finished: true });
    const line = await create('purchase', { SupplierOrderId: order, ArticleSupplierId: sup, ArticleId: articleId, DepotId: depotId, Designation: 'Joint', Amount: 2, Price: 1, TotalPrice: 2, Delivered: 0, RemainingArticles: 2 });
    const answer = await fetch(`${workspace.servers.businessRoot}supplierOrder/${order}/receive`, {
      method: 'POST',
      headers: { Authorization: `Bearer ${workspace.adminToken}`, 'Content-Type': 'application/json' },
      body: JSON.stringify({ deliveryNoteNumber: 'BL-X', deliveryDate: '2026-01-31', lines: [{ purchaseId: line, receivedQuantity: 5, clear: false }] }),
    });
    expect(answer.status).toBe(409);
    expect(await answer.text()).toContain('OverReceiptNotConfirmed');
    expect((await stored('purchase', line))?.Delivered).toBe(0);
  });

  it('refuses a negative ordered quantity with its message, and stores nothing', async () => {
    const sup = await supplier('Négoce Négatif');
    const order = await create('supplierOrder', { SupplierOrderNumber: 'CF-NEG', ArticleSupplierId: sup, DepotId: depotId, Finished: false });
    await openSheet('supplierOrder', order);
    const line = await createLocal('purchase', { SupplierOrderId: order, ArticleSupplierId: sup, ArticleId: articleId, DepotId: depotId, Designation: 'Retour', Amount: -10, Price: 42 });
    await workspace.clearRequestLog();
    await page.keyboard.press('Control+s');
    const toast = page.getByText('Le champ Quantité doit être supérieur ou égal à 0').first();
    await toast.waitFor();
    await page.screenshot({ path: '/tmp/stock-negative-line.png' });
    const writes = (await workspace.requestLog()).filter((r) => r.method !== 'GET' && !r.path.endsWith('/fetch'));
    expect(writes.filter((r) => /purchase/i.test(r.path))).toEqual([]);
    expect(await stored('purchase', line)).toBeNull();
  });

  it('shows the order\'s lines in its drawer (screenshot)', async () => {
    const order = await page.evaluate(() => {
      const s = (globalThis as W).screens;
      return s.findRecord('supplierOrder', 'SupplierOrderNumber', 'CF-RECEP');
    });
    const sheet = await openSheet('supplierOrder', order!);
    await sheet.locator('[data-drawer-toggle]').click();
    await sheet.locator('[data-order-lines] td[data-field=Designation]').first().waitFor();
    expect(await sheet.locator('[data-handle-total]').textContent()).toContain('TOTAL');
    await page.screenshot({ path: '/tmp/stock-supplier-order.png' });
  });
});

describe('the supplier invoice sheet', () => {
  const action = (sheet: ReturnType<Page['locator']>, name: string) => sheet.getByRole('button', { name, exact: true });
  const cellOf = (sheet: ReturnType<Page['locator']>, table: string, id: string) => sheet.locator(`[${table}] td[data-item-id="${id}"]`).first();

  it('attaches and detaches delivery-note movements, the totals following', async () => {
    const sup = await supplier('Négoce Factures');
    const agency = (await page.evaluate(() => (globalThis as W).screens.ids('agency')[0])) ?? null;
    const movement = (amount: number, more: Record<string, unknown> = {}) =>
      create('movement', { MovementTypeId: types.purchase, ArticleId: articleId, ArticleSupplierId: sup, AgencyId: agency, DepotId: depotId, Quantity: 1, Price: amount, Amount: amount, ...more });
    const sixty = await movement(60);
    const forty = await movement(40);
    const invoice = await create('supplierInvoice', { ArticleSupplierId: sup, InvoiceNumber: 'FA-TEST-1', Vat: 20, AgencyId: agency, AmountWithoutTax: 0, AmountIncludingTax: 0 });
    // The number cleared in the sheet (not saved): nothing can be attached or added.
    await update('supplierInvoice', invoice, { InvoiceNumber: '' });
    const sheet = await openSheet('supplierInvoice', invoice);
    await sheet.locator('[data-sheet-tab-button="reconciliation"]').click();
    await cellOf(sheet, 'data-unbilled-movements', sixty).waitFor();
    const attach = action(sheet, 'Associer les lignes sélectionnées à la facture');
    expect(await attach.isDisabled()).toBe(true);
    expect(await attach.getAttribute('title')).toBe('Renseignez d\'abord le fournisseur et le numéro de facture');
    expect(await action(sheet, "Ajouter une ligne d'achat").isDisabled()).toBe(true);
    // The analytic code goes to the selected lines without a number.
    await cellOf(sheet, 'data-unbilled-movements', sixty).click();
    expect(await action(sheet, 'Appliquer le code analytique aux lignes sélectionnées').isDisabled()).toBe(false);

    await update('supplierInvoice', invoice, { InvoiceNumber: 'FA-TEST-1' });
    await cellOf(sheet, 'data-unbilled-movements', sixty).click();
    await cellOf(sheet, 'data-unbilled-movements', forty).click({ modifiers: ['Control'] });
    await expect.poll(() => attach.isDisabled()).toBe(false);
    await attach.click();
    const totals = async () => {
      const r = (await record('supplierInvoice', invoice))!;
      return [r.AmountWithoutTax, r.AmountIncludingTax];
    };
    await expect.poll(totals).toEqual([100, 120]);
    // Attached, not saved yet: both leave the unbilled table at once and are listed as billed.
    const unbilledRows = () => sheet.locator(`[data-unbilled-movements] td[data-item-id="${sixty}"], [data-unbilled-movements] td[data-item-id="${forty}"]`).count();
    await expect.poll(unbilledRows).toBe(0);
    await cellOf(sheet, 'data-billed-movements', sixty).waitFor();
    await cellOf(sheet, 'data-billed-movements', forty).waitFor();
    expect(await page.evaluate((ids) => ids.map((id) => (globalThis as W).screens.isChanged('movement', id)), [sixty, forty])).toEqual([true, true]);
    await sheet.locator('[data-sheet-tab-button="invoice"]').click();
    await page.screenshot({ path: '/tmp/stock-invoice.png' });
    expect(await sheet.locator('[data-vat-amount]').getAttribute('data-vat-amount')).toBe('20');
    await sheet.locator('[data-sheet-tab-button="reconciliation"]').click();
    await cellOf(sheet, 'data-billed-movements', forty).click();
    await action(sheet, 'Dissocier les lignes sélectionnées').click();
    await expect.poll(totals).toEqual([60, 72]);
    await page.screenshot({ path: '/tmp/stock-reconciliation.png' });
    expect(workspace.pageErrors).toEqual([]);
  });

  it('filters the unbilled delivery-note movements with the movement list\'s filters', async () => {
    const sup = await supplier('Négoce Quantités');
    const agency = (await page.evaluate(() => (globalThis as W).screens.ids('agency')[0])) ?? null;
    const movement = (quantity: number) =>
      create('movement', { MovementTypeId: types.purchase, ArticleId: articleId, ArticleSupplierId: sup, AgencyId: agency, DepotId: depotId, Quantity: quantity, Price: 10, Amount: 10 * quantity });
    await movement(1);
    const seven = await movement(7);
    const invoice = await create('supplierInvoice', { ArticleSupplierId: sup, InvoiceNumber: 'FA-QUANTITES', Vat: 20, AgencyId: agency });
    const sheet = await openSheet('supplierInvoice', invoice);
    await sheet.locator('[data-sheet-tab-button="reconciliation"]').click();
    const table = sheet.locator('[data-unbilled-movements]');
    await expect.poll(() => table.locator('tbody tr[data-index]').count()).toBe(2);
    await addFilter(table, 'Quantité', '5', '>=');
    await expect.poll(() => table.locator('tbody tr[data-index] td[data-item-id]').evaluateAll((cells) => [...new Set(cells.map((c) => c.getAttribute('data-item-id')))])).toEqual([seven]);
    await page.screenshot({ path: '/tmp/screens2-shots/unbilled-movements-filtered.png' });
  });

  it('adds a purchase line: the invoice saved, a movement of its supplier and agency opened in its sheet', async () => {
    const sup = await supplier('Négoce Ligne');
    const agency = (await page.evaluate(() => (globalThis as W).screens.ids('agency')[0])) ?? null;
    const invoice = await create('supplierInvoice', { ArticleSupplierId: sup, InvoiceNumber: 'FA-LIGNE', Vat: 20, AgencyId: agency });
    const sheet = await openSheet('supplierInvoice', invoice);
    await sheet.locator('[data-sheet-tab-button="reconciliation"]').click();
    await action(sheet, "Ajouter une ligne d'achat").click();
    await expect.poll(() => page.evaluate(() => (globalThis as W).screens.activeTabId())).toMatch(/^movement-/);
    const id = (await page.evaluate(() => (globalThis as W).screens.activeTabId()))!.slice('movement-'.length);
    const made = (await record('movement', id))!;
    expect([made.ArticleSupplierId, made.AgencyId]).toEqual([sup, agency]);
    await page.locator(`[data-entity-sheet="movement-${id}"] [data-sheet-title]`).waitFor();
  });

  it('offers neither detaching nor the unbilled movements on an invoice transferred to accounting', async () => {
    const sup = await supplier('Négoce Compta');
    const invoice = await create('supplierInvoice', { ArticleSupplierId: sup, InvoiceNumber: 'FA-COMPTA', Vat: 20, TransferredToAccounting: true });
    const sheet = await openSheet('supplierInvoice', invoice);
    await sheet.locator('[data-sheet-tab-button="reconciliation"]').click();
    await sheet.locator('[data-billed-movements]').waitFor();
    expect(await sheet.locator('[data-unbilled-movements]').count()).toBe(0);
    expect(await action(sheet, 'Dissocier les lignes sélectionnées').count()).toBe(0);
    expect(await sheet.getByText('En comptabilité').count()).toBeGreaterThan(0);
  });
});
