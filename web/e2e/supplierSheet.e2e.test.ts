// The supplier sheet in Debian's Chromium against the devserver: the EDI interface
// suggestions, the price-mode locks, the bracket scale shown only for a sale-price mode (its
// rows kept in the store), and a contact whose typed address is saved before it (read from the
// devserver's request log). Build the native devserver first.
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

// What a supplier must hold to pass validation: its switches set.
const SWITCHES = [
  'PrintCostedOrder', 'SkipFirstLine', 'UpdateArticlePurchasePriceWithPublicPrice', 'UpdateArticlePurchasePriceWithNetPrice',
  'UpdateArticleSalePriceWithPublicPrice', 'UpdateArticleSalePriceWithPurchasePrice', 'UpdateArticleSalePriceWithCostPrice',
  'AddNewArticle', 'LoadReference', 'LoadScanningCode', 'LoadBrandReference', 'SearchBrandReference', 'UpdateReference',
  'UpdateArticleName', 'UpdateFamilyAndCategory', 'UpdateBrandAndBrandReference',
];
const supplier = (values: Record<string, unknown>) =>
  workspace.create('articleSupplier', { ...Object.fromEntries(SWITCHES.map((s) => [s, false])), Name: 'Distrisanit', ...values });

async function openSupplier(id: string) {
  await page.evaluate((i) => (globalThis as W).screens.openSheet('articleSupplier', i), id);
  const sheet = page.locator(`[data-entity-sheet="articleSupplier-${id}"]`);
  await sheet.locator('[data-sheet-title]').waitFor();
  return sheet;
}

describe('the supplier sheet', () => {
  it.each([
    ['saint', ['SAINT-GOBAIN']],
    ['v', ['SAUNIER DUVAL', 'VAILLANT', 'VST']],
  ])('"%s" in the EDI interface suggests %j', async (typed, expected) => {
    const sheet = await openSupplier(await supplier({}));
    await sheet.locator('[data-field=EdiInterface] input').fill(typed);
    const list = page.locator('[data-dropdown-list]:visible');
    await expect.poll(async () => (await list.locator('[role=option]').allTextContents()).map((s) => s.trim())).toEqual(expected);
    await page.keyboard.press('Escape');
    await list.waitFor({ state: 'detached' });
  });

  it('locks the purchase rate until its mode is ticked, and shows the scale only for a sale-price mode, keeping its rows', async () => {
    const id = await supplier({});
    const sheet = await openSupplier(id);
    await sheet.locator('[data-sheet-tab-button="import"]').click();
    const rate = sheet.locator('[data-field=PurchasePriceRate]');
    await rate.waitFor();
    expect(await rate.getAttribute('title')).toBe('Cochez d\'abord le mode de calcul correspondant');
    expect(await rate.locator('input').getAttribute('readonly')).not.toBeNull();
    await page.evaluate((i) => (globalThis as W).screens.update('articleSupplier', i, { UpdateArticlePurchasePriceWithPublicPrice: true }), id);
    await expect.poll(() => rate.locator('input').getAttribute('readonly')).toBeNull();

    const scale = sheet.getByText('Barème par tranches');
    expect(await scale.count()).toBe(0);
    await page.evaluate((i) => (globalThis as W).screens.update('articleSupplier', i, { UpdateArticleSalePriceWithPublicPrice: true }), id);
    await scale.waitFor();
    await sheet.getByRole('button', { name: 'Ajouter une tranche' }).click();
    await sheet.locator('[data-scale-row]').waitFor();
    expect(await sheet.locator('[data-price-scale] th').allTextContents()).toEqual(['Début de tranche', 'Fin de tranche', 'Taux (%)', '']);
    await page.evaluate((i) => (globalThis as W).screens.update('articleSupplier', i, { UpdateArticleSalePriceWithPublicPrice: false }), id);
    await scale.waitFor({ state: 'detached' });
    const rows = await page.evaluate((i) => (globalThis as W).screens.rows('importSupplierPrice', 'ArticleSupplierId', i), id);
    expect(rows).toBe(1);
  });

  it('picks a site for the supplier from the selector, and "Changer de site" gives it back without dropping it', async () => {
    const id = await supplier({});
    const sheet = await openSupplier(id);
    const choice = sheet.locator('[data-site-choice]');
    const siteOf = async () => (await page.evaluate((i) => (globalThis as W).screens.record('articleSupplier', i), id))!.SiteId;
    const site = (s: unknown) => page.evaluate((x) => (globalThis as W).screens.record('site', x as string), s);
    await choice.locator('[data-combobox]').click();
    // The first option clears the field.
    const option = page.locator('[data-combobox-list] [role=option]').nth(1);
    await option.waitFor();
    await option.click();
    const picked = await siteOf();
    await sheet.locator(`[data-site-card="${String(picked)}"]`).waitFor();
    await sheet.getByRole('button', { name: 'Changer de site' }).click();
    await choice.waitFor();
    expect(await siteOf()).toBeNull();
    expect(await site(picked)).not.toBeNull();

    await sheet.getByRole('button', { name: 'Créer un nouveau site' }).click();
    const created = await siteOf();
    expect((await site(created))!.Name).toBe('Distrisanit');
    await sheet.getByRole('button', { name: 'Changer de site' }).click();
    await choice.waitFor();
    expect(await site(created)).toBeNull();
    expect(workspace.pageErrors).toEqual([]);
  });

  it('saves a contact\'s typed address before the contact', async () => {
    const id = await supplier({});
    const contact = await workspace.create('supplierContact', { ArticleSupplierId: id, Name: 'Martine Roux' });
    const sheet = await openSupplier(id);
    await sheet.locator('[data-sheet-tab-button="contacts"]').click();
    await sheet.getByText('Martine Roux').click();
    await sheet.getByRole('button', { name: 'Créer une nouvelle adresse' }).click();
    await sheet.locator('[data-field=City] input').fill('Lyon');
    await sheet.locator('[data-field=City] input').press('Enter');
    await workspace.clearRequestLog();
    await page.evaluate((c) => (globalThis as W).screens.saveSupplierContact(c), contact);
    const writes = (await workspace.requestLog()).filter((r) => r.method !== 'GET' && !r.path.endsWith('/fetch')).map((r) => `${r.method} ${r.path}`);
    expect(writes).toEqual(['POST /api/address', 'PATCH /api/suppliercontact']);
    expect(workspace.pageErrors).toEqual([]);
  });
});
