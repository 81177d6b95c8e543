// The article sheet and the save-before-close dialog in Debian's Chromium against the
// devserver, on the whole page signed in: the type and stock badges, the stock reloaded on
// each showing of its tab (read from the devserver's request log), "Dupliquer" from the banner
// and from the list, and the close dialog naming the changed article. With VORLANE_SCREENS_DIR
// set, screenshots of the sheet and of the dialog go there. Build the native devserver first.
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { openScreensWorkspace, type ScreensWindow as W, type ScreensWorkspace } from './support/screensWorkspace';

const shots = process.env.VORLANE_SCREENS_DIR;
// What an article must hold to pass validation.
const VALID = { ConsideredForRestocking: false, VisibleWorkOrderHistory: false, IsStockUpdated: false, FixedPrice: false, Type: 'P' };

let workspace: ScreensWorkspace;
let page: Page;
beforeAll(async () => {
  if (shots) mkdirSync(shots, { recursive: true });
  workspace = await openScreensWorkspace();
  page = workspace.page;
}, 180_000);
afterAll(async () => {
  await workspace?.close();
});

const create = (endpoint: string, values: Record<string, unknown>) => workspace.create(endpoint, values);
const requestLog = () => workspace.requestLog();
const clearRequestLog = () => workspace.clearRequestLog();
const sheet = (id: string) => page.locator(`[data-entity-sheet="article-${id}"]`);
async function openArticle(id: string) {
  await page.evaluate((i) => (globalThis as W).screens.openSheet('article', i), id);
  await sheet(id).locator('[data-sheet-title]').waitFor();
}
// French money puts a no-break space before the currency sign.
const badges = async (id: string) => (await sheet(id).locator('[data-sheet-badge]').allTextContents()).map((b) => b.replace(/[\u00a0\u202f]/g, ' '));

describe('the article sheet', () => {
  let piece: string;
  beforeAll(async () => {
    piece = await create('unity', { Label: 'Pièce' });
  });

  it.each([
    { name: 'not stocked: the type alone', values: { ProcessedInStock: false, Available: 5 }, expected: ['Pièce'] },
    {
      name: 'at its minimum: "Faible"',
      values: { ProcessedInStock: true, Available: 3, MinimumQuantity: 3, PurchaseUnitPrice: 1 },
      expected: ['Pièce', 'Stock actuel : 3', 'Stock minimum : 3', 'Valeur stock : 3,00 €', 'Faible'],
    },
    {
      name: 'at 0: "Rupture" whatever the minimum',
      values: { ProcessedInStock: true, Available: 0, MinimumQuantity: -4 },
      expected: ['Pièce', 'Stock actuel : 0', 'Stock minimum : -4', 'Valeur stock : 0,00 €', 'Rupture'],
    },
  ])('$name', async ({ values, expected }) => {
    const id = await create('article', { ...VALID, Reference: `B-${Math.random().toString(36).slice(2, 8)}`, Label: 'Badge', ...values });
    await openArticle(id);
    expect(await badges(id)).toEqual(expected);
  });

  it('shows the stock in the unit and its value in euros, reloads the stock on each showing of its tab, and looks right', async () => {
    const id = await create('article', { ...VALID, Reference: 'R-STOCK', Label: 'Circulateur', ProcessedInStock: true, Available: 12, MinimumQuantity: 2, PurchaseUnitPrice: 2.5, UnityId: piece });
    await openArticle(id);
    expect(await badges(id)).toEqual(['Pièce', 'Stock actuel : 12 Pièce', 'Stock minimum : 2 Pièce', 'Valeur stock : 30,00 €', 'OK']);
    expect(await sheet(id).locator('[data-sheet-title]').textContent()).toContain('Circulateur');
    if (shots) await page.screenshot({ path: path.join(shots, 'article-sheet.png') });

    const stockQueries = async () => (await requestLog()).filter((r) => /^\/api\/(articledepot|vehiclestock)\/fetch$/.test(r.path)).length;
    await clearRequestLog();
    const tab = (name: string) => sheet(id).locator(`[data-sheet-tab-button="${name}"]`);
    await tab('stock').click();
    await expect.poll(stockQueries).toBe(2);
    await tab('fiche').click();
    await tab('stock').click();
    await expect.poll(stockQueries).toBe(4);
  });

  it('"Dupliquer" in the banner opens the copy\'s sheet in a tab of its own', async () => {
    const id = await create('article', { ...VALID, Reference: 'R-DUP', Label: 'À copier', ProcessedInStock: false });
    await openArticle(id);
    const before = await page.evaluate(() => (globalThis as W).screens.tabs().map((t) => t.id));
    await sheet(id).locator('[data-sheet-banner] [data-sheet-action="duplicate"]').click();
    await page.waitForFunction((n) => (globalThis as W).screens.tabs().length > n, before.length);
    const opened = (await page.evaluate(() => (globalThis as W).screens.tabs().map((t) => t.id))).filter((t) => !before.includes(t));
    expect(opened).toHaveLength(1);
    expect(opened[0]).toMatch(/^article-[0-9a-f-]{36}$/);
    expect(await page.evaluate(() => (globalThis as W).screens.activeTabId())).toBe(opened[0]);
  });

  it('the close dialog names the changed article, and "Ne pas enregistrer" reverts it', async () => {
    const id = await create('article', { ...VALID, Reference: 'R-100', Label: 'Vanne', ProcessedInStock: false });
    await openArticle(id);
    await page.evaluate(() => (globalThis as W).screens.setAskSaveOnTabClose('always'));
    await page.evaluate((i) => (globalThis as W).screens.update('article', i, { Label: 'Vanne trois voies' }), id);
    await page.getByTestId(`close-article-${id}`).click();
    const dialog = page.getByRole('dialog');
    await dialog.getByText('Cet onglet contient des modifications non enregistrées. Que souhaitez-vous faire ?').waitFor();
    expect(await dialog.locator('[data-summary-list]').allTextContents()).toEqual(['Modifications (1)R-100 (Article)']);
    if (shots) await page.screenshot({ path: path.join(shots, 'close-dialog.png') });
    await dialog.getByRole('button', { name: 'Ne pas enregistrer' }).click();
    await page.waitForFunction((t) => !(globalThis as W).screens.tabs().some((tab) => tab.id === t), `article-${id}`);
    expect(await page.evaluate((i) => (globalThis as W).screens.isChanged('article', i), id)).toBe(false);
    expect(workspace.pageErrors).toEqual([]);
  });

  it('"Dupliquer" in the article list opens the copy of the selected article', async () => {
    await page.evaluate(() => (globalThis as W).screens.openTabById('articles'));
    const list = page.locator('[data-testid="generic-list-page"][data-endpoint="article"]');
    const first = list.locator('td[data-item-id]').first();
    await first.waitFor();
    const id = await first.getAttribute('data-item-id');
    await first.click();
    const before = await page.evaluate(() => (globalThis as W).screens.tabs().map((t) => t.id));
    await list.locator('[data-action-id="duplicate"] button').click();
    await page.waitForFunction((n) => (globalThis as W).screens.tabs().length > n, before.length);
    const opened = (await page.evaluate(() => (globalThis as W).screens.tabs().map((t) => t.id))).filter((t) => !before.includes(t));
    expect(opened).toHaveLength(1);
    expect(opened[0]).toMatch(/^article-[0-9a-f-]{36}$/);
    expect(opened[0]).not.toBe(`article-${id}`);
    await sheet(opened[0]!.slice('article-'.length)).locator('[data-sheet-title]').waitFor();
  });
});
