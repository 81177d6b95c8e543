// The vehicle sheet's stock on board in Debian's Chromium against the devserver, a compact
// table in cell mode: a minimum typed in its cell is saved with the vehicle; copying the stock
// of a vehicle that shares two of its five articles adds the three others at 0 and says so, a
// second copy adds nothing; "Copier" stays disabled for the vehicle itself; a line whose
// available quantity is not 0 cannot be crossed out. Build the native devserver first.
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { openScreensWorkspace, type ScreensWindow as W, type ScreensWorkspace } from './support/screensWorkspace';

let workspace: ScreensWorkspace;
let page: Page;
beforeAll(async () => {
  workspace = await openScreensWorkspace();
  page = workspace.page;
}, 180_000);
afterAll(async () => {
  await workspace?.close();
});

const VALID_ARTICLE = { ConsideredForRestocking: false, VisibleWorkOrderHistory: false, IsStockUpdated: false, FixedPrice: false, ProcessedInStock: true, Type: 'P' };

describe('the vehicle stock', () => {
  it('copies the missing articles of another vehicle at 0, then nothing, and guards its lines', async () => {
    const articles: string[] = [];
    for (let i = 0; i < 5; i++) articles.push(await workspace.create('article', { ...VALID_ARTICLE, Reference: `VS-${i}`, Label: `Pièce ${i}` }));
    const own = await workspace.create('vehicle', { Designation: 'Kangoo Lyon', Registration: 'AB-123-CD' });
    const source = await workspace.create('vehicle', { Designation: 'Partner Villeurbanne', Registration: 'EF-456-GH' });
    for (const article of articles) await workspace.create('vehicleStock', { VehicleId: source, ArticleId: article, Minimum: 2, Available: 4 });
    await workspace.create('vehicleStock', { VehicleId: own, ArticleId: articles[0], Minimum: 1, Available: 3 });
    await workspace.create('vehicleStock', { VehicleId: own, ArticleId: articles[1], Minimum: 1, Available: 0 });

    const ownRows = await page.evaluate((v) => (globalThis as unknown as { screens: { stockOf(v: string): { Id: string; Available: number }[] } }).screens.stockOf(v), own);
    const full = ownRows.find((r) => r.Available === 3)!.Id;
    const empty = ownRows.find((r) => r.Available === 0)!.Id;

    await page.evaluate((i) => (globalThis as W).screens.openSheet('vehicle', i), own);
    const sheet = page.locator(`[data-entity-sheet="vehicle-${own}"]`);
    const table = sheet.locator('[data-vehicle-stock]');
    const cell = (row: string, field: string) => table.locator(`td[data-item-id="${row}"][data-field="${field}"]`).first();
    const rows = table.locator('td[data-field="ArticleId"]');
    await expect.poll(() => rows.count()).toBe(2);
    expect(await table.locator('thead th[data-column-key]').evaluateAll((ths) => ths.map((th) => th.getAttribute('data-column-key')))).toEqual(['ArticleId', 'Minimum', 'Available']);
    expect(await cell(full, 'Available').textContent()).toBe('3');

    // A line with stock on board cannot be crossed out, and says why; an empty one can.
    const crossOut = table.locator('[data-action-id="crossOut"] button');
    await cell(full, 'Minimum').click();
    await expect.poll(() => crossOut.isDisabled()).toBe(true);
    expect(await crossOut.getAttribute('title')).toBe("Le disponible de cette ligne n'est pas à zéro");
    await cell(empty, 'Minimum').click();
    await expect.poll(() => crossOut.isDisabled()).toBe(false);

    // A minimum typed in its cell, saved with the vehicle.
    const bar = sheet.locator('[data-editor-area] [data-bar-input]');
    await bar.fill('4');
    await bar.press('Enter');
    await expect.poll(() => cell(empty, 'Minimum').textContent()).toBe('4');
    if (process.env.VORLANE_SCREENS_DIR) await sheet.screenshot({ path: `${process.env.VORLANE_SCREENS_DIR}/vehicle-stock-cells.png` });
    await workspace.clearRequestLog();
    await sheet.getByRole('button', { name: 'Sauvegarder' }).first().click();
    await expect.poll(async () => (await workspace.requestLog()).some((r) => r.method === 'PATCH' && r.path.toLowerCase() === '/api/vehiclestock')).toBe(true);
    await expect.poll(() => page.evaluate((i) => (globalThis as W).screens.isChanged('vehicleStock', i), empty)).toBe(false);
    const saved = await fetch(`${workspace.servers.businessRoot}vehicleStock/fetch`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${workspace.adminToken}` },
      body: JSON.stringify({ PageSize: 10, Filters: { Operator: 'AND', Conditions: [{ Rule: { Id: empty } }] } }),
    });
    expect(((await saved.json()) as { Data: { Minimum: number }[] }).Data[0]!.Minimum).toBe(4);

    const copy = async (designation: string) => {
      await table.locator('[data-action-id="duplicate-vehicle-stock"] button').click();
      const dialog = page.getByRole('dialog');
      await dialog.getByText('Choisissez un véhicule').waitFor();
      await dialog.locator('[data-combobox]').click();
      await page.locator('[data-combobox-list] [role=option]').getByText(designation, { exact: true }).click();
      return dialog;
    };
    const itself = await copy('Kangoo Lyon');
    expect(await itself.getByRole('button', { name: 'Copier', exact: true }).isDisabled()).toBe(true);
    await itself.getByRole('button', { name: 'Annuler' }).click();

    const other = await copy('Partner Villeurbanne');
    await other.getByRole('button', { name: 'Copier', exact: true }).click();
    await page.getByRole('dialog').getByText('3 articles ajoutés au stock.').waitFor();
    await page.getByRole('dialog').getByRole('button', { name: 'OK' }).click();
    await expect.poll(() => rows.count()).toBe(5);
    const added = await page.evaluate(
      ([v, kept]) => {
        const all = (globalThis as unknown as { screens: { stockOf(v: string): { ArticleId: string; Available: number }[] } }).screens.stockOf(v);
        return all.filter((r) => !kept.includes(r.ArticleId)).map((r) => r.Available);
      },
      [own, articles.slice(0, 2)] as const,
    );
    expect(added).toEqual([0, 0, 0]);

    const again = await copy('Partner Villeurbanne');
    await again.getByRole('button', { name: 'Copier', exact: true }).click();
    await page.getByRole('dialog').getByText('Aucun article à ajouter (tout est déjà présent).').waitFor();
    await page.getByRole('dialog').getByRole('button', { name: 'OK' }).click();
    expect(await rows.count()).toBe(5);

    // A row added from the table's strip belongs to the vehicle; created without a minimum it
    // keeps the store's 0 (the default of 1 is for a line passed without one, as a copy does).
    const before = await page.evaluate((v) => (globalThis as unknown as { screens: { stockOf(v: string): { Id: string }[] } }).screens.stockOf(v).map((r) => r.Id), own);
    await table.locator('[data-action-id="add"] button').click();
    await expect.poll(() => rows.count()).toBe(6);
    const addedRows = await page.evaluate(
      ([v, known]) => (globalThis as unknown as { screens: { stockOf(v: string): { Id: string; VehicleId: string; Minimum: number }[] } }).screens.stockOf(v).filter((r) => !known.includes(r.Id)),
      [own, before] as const,
    );
    expect(addedRows.map((r) => [r.VehicleId, r.Minimum])).toEqual([[own, 0]]);
    expect(workspace.pageErrors).toEqual([]);
  });
});
