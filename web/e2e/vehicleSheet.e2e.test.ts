// The vehicle sheet's stock on board in Debian's Chromium against the devserver: copying the
// stock of a vehicle that shares two of its five articles adds the three others at 0 and says
// so, a second copy adds nothing; "Copier" stays disabled for the vehicle itself; a line whose
// available quantity is not 0 cannot be deleted. Build the native devserver first.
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

    await page.evaluate((i) => (globalThis as W).screens.openSheet('vehicle', i), own);
    const sheet = page.locator(`[data-entity-sheet="vehicle-${own}"]`);
    const rows = sheet.locator('[data-stock-row]');
    await expect.poll(() => rows.count()).toBe(2);
    expect(await sheet.locator('[data-vehicle-stock] th').allTextContents()).toEqual(['Article', 'Qté mini', 'Disponible', '']);
    const deleteOf = async (available: string) => {
      for (const row of await rows.all()) if ((await row.locator('[data-available]').textContent()) === available) return row.locator('[data-delete-row]');
      throw new Error(`no row at ${available}`);
    };
    expect(await (await deleteOf('3')).isDisabled()).toBe(true);
    expect(await (await deleteOf('3')).getAttribute('title')).toBe("Le disponible de cette ligne n'est pas à zéro");
    expect(await (await deleteOf('0')).isDisabled()).toBe(false);

    const copy = async (designation: string) => {
      await sheet.getByRole('button', { name: 'Copier un stock véhicule' }).click();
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
    expect(workspace.pageErrors).toEqual([]);
  });
});
