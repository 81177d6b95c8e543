// Two users at work on the same records, each in a browser context of their own, in Debian's
// Chromium against the devserver's small demo: a quantity both change on one quotation line
// (the second user's value kept and marked, the save asking which to keep), and a save asked
// twice in a row (one quotation stored, no error). What is stored is read back through the
// business API. With VORLANE_SCREENS_DIR set, screenshots of the steps go there.
import { mkdirSync } from 'node:fs';
import { randomBytes } from 'node:crypto';
import type { BrowserContext, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { apiSession, daysWork } from './support/daysWork.mjs';
import { freshDaySession, openDayPage } from './support/daySession';
import { startWorkspaceServers, type WorkspaceServers } from './support/workspaceServers';

const shotsDir = process.env.VORLANE_SCREENS_DIR;
const password = randomBytes(12).toString('hex');
let servers: WorkspaceServers;
let pages: Awaited<ReturnType<typeof openDayPage>>['pages'];
let first: Page;
let one: ReturnType<typeof daysWork>;
let secondContext: BrowserContext;
let two: ReturnType<typeof daysWork>;
let second: Page;
const pageErrors: string[] = [];

beforeAll(async () => {
  if (shotsDir) mkdirSync(shotsDir, { recursive: true });
  servers = await startWorkspaceServers({ password });
  ({ pages, page: first } = await openDayPage(servers, pageErrors));
  one = daysWork(first, { shotsDir });
  await one.signIn(servers.origin, 'admin', password);
  const opened = await freshDaySession(pages, servers, (p) => daysWork(p, { shotsDir }), 'claire.martin', password);
  secondContext = opened.fresh;
  two = opened.other;
  second = secondContext.pages()[0]!;
  second.on('pageerror', (e) => pageErrors.push(e.message));
}, 240_000);
afterAll(async () => {
  await secondContext?.close();
  await pages?.discard();
  await servers?.close();
});

const api = () => apiSession({ auth: servers.authRoot, api: servers.businessRoot }, 'admin', password);
type Rec = Record<string, unknown>;
/** The one stored record whose field holds the value. */
async function storedOne(entity: string, field: string, value: unknown): Promise<Rec> {
  const found = await (await api()).read(entity, field, String(value));
  expect(found, `${entity} ${field}=${String(value)}`).toHaveLength(1);
  return found[0]!;
}

/** A new counter-sale quotation of the demo's client, with one library line unless told otherwise; not saved. */
async function newQuotation(day: ReturnType<typeof daysWork>, { line = true } = {}) {
  await day.newFromList('Devis');
  await day.choose('Client', 'Dubois Isabelle', 'Dubois');
  await day.choose('Type vente', 'Vente comptoir');
  await day.choose('Société', 'Agence de Lyon');
  if (!line) return;
  await day.quotation.openLines();
  await day.quotation.addWithPlus('ART000002');
}

/** The library beside the lines folded away, so that the line table shows its quantity column. */
async function foldLibrary(day: ReturnType<typeof daysWork>) {
  const expanded = day.quotation.drawer().locator('[data-sidebar="expanded"]');
  if ((await expanded.count()) === 0) return;
  await expanded.locator('button').first().click();
  await day.quotation.drawer().locator('[data-sidebar="collapsed"]').waitFor();
}

/** The number the server gave the quotation of the open sheet (its tab's title). */
async function savedNumber(page: Page): Promise<string> {
  const tab = page.locator('[data-tab-id]', { hasText: /^D2026\d+$/ });
  await expect.poll(() => tab.count(), { timeout: 15_000 }).toBeGreaterThan(0);
  return (await tab.first().innerText()).trim();
}

const shoot = (page: Page, name: string) => (shotsDir ? page.screenshot({ path: `${shotsDir}/${name}.png` }) : Promise.resolve());
const errorsShown = (page: Page) => page.getByText(/Erreur de sauvegarde|existe déjà/).count();

describe('two users on one quotation', () => {
  it("a quantity both changed: the second user's value stays, marked with the first one's; the banner says it; the save asks and stores the kept value", async () => {
    await newQuotation(one);
    await one.save();
    const number = await savedNumber(first);
    const quotation = await storedOne('quotation', 'QuotationNumber', number);
    const line = await storedOne('quotationLine', 'QuotationId', quotation.Id);
    expect(line.Quantity).toBe(1);

    // The second user opens it from the list.
    await two.openModule('Devis');
    const cell = await two.listCell(number);
    await cell.dblclick();
    await two.quotation.openLines();
    await expect.poll(() => two.quotation.rows().count()).toBe(1);
    await foldLibrary(two);
    await foldLibrary(one);

    // Both change line 1's quantity; the first one also its discount, then saves.
    await two.quotation.edit(0, 'Quantity', '5');
    await expect.poll(() => two.quotation.cell(0, 'Quantity').innerText()).toBe('5');
    await one.quotation.edit(0, 'Quantity', '3');
    await one.quotation.edit(0, 'Discount', '10');
    await one.save();
    await expect.poll(async () => (await storedOne('quotationLine', 'Id', line.Id)).Quantity, { timeout: 15_000 }).toBe(3);

    // The second user's 5 stays, marked with the 3, who and when; the discount follows.
    const quantity = two.quotation.cell(0, 'Quantity');
    await expect.poll(() => quantity.getAttribute('data-conflict'), { timeout: 15_000 }).toMatch(/^Modifié par admin à \d\d:\d\d : 3$/);
    expect(await quantity.innerText()).toBe('5');
    await expect.poll(async () => Number((await two.quotation.cell(0, 'Discount').innerText()).replace(/[^\d,]/g, ''))).toBe(10);
    expect(await two.quotation.cell(0, 'Discount').getAttribute('data-conflict')).toBeNull();
    // The banner's line (in the drawer's handle while the drawer covers the banner).
    const notice = second.locator('[data-sheet-conflicts]:visible');
    await notice.waitFor();
    expect(await notice.getAttribute('title')).toMatch(/^admin a enregistré à \d\d:\d\d une autre valeur pour un champ que vous avez modifié : la vôtre est gardée/);
    await shoot(second, 'conflict-01-marked');
    // The line's editor marks its field the same way.
    await two.quotation.drawer().locator('[data-mode-button="rows"]').click();
    await two.quotation.cell(0, 'ArticleId').dblclick();
    const editorField = two.quotation.drawer().locator(`[data-line-editor="${String(line.Id)}"]:visible [data-field="Quantity"]`);
    await expect.poll(() => editorField.getAttribute('data-conflict')).toMatch(/^Modifié par admin à \d\d:\d\d : 3$/);
    await shoot(second, 'conflict-01b-editor');

    // The save asks; the user keeps their value: 5 is stored, with the first user's discount.
    await two.save();
    const dialog = second.getByRole('dialog').filter({ hasText: "Modifications d'un autre utilisateur" });
    await dialog.waitFor();
    expect(await dialog.innerText()).toContain('Quantité : votre valeur 5, celle de admin 3');
    await shoot(second, 'conflict-02-asked');
    await dialog.getByRole('button', { name: 'Garder mes valeurs' }).click();
    await expect.poll(async () => (await storedOne('quotationLine', 'Id', line.Id)).Quantity, { timeout: 15_000 }).toBe(5);
    // The discount the first user saved, and the amount computed again from the kept quantity.
    const stored = await storedOne('quotationLine', 'Id', line.Id);
    expect(stored.Discount).toBe(10);
    expect(stored.Amount).toBe(Math.round(Number(stored.NetPrice) * 5 * 100) / 100);
    await expect.poll(() => notice.count()).toBe(0);
    expect(await editorField.getAttribute('data-conflict')).toBeNull();
    expect(await errorsShown(second)).toBe(0);
    await shoot(second, 'conflict-03-saved');
    // The first user's sheet follows the saved 5.
    await expect.poll(() => one.quotation.cell(0, 'Quantity').innerText(), { timeout: 15_000 }).toBe('5');
    expect(pageErrors).toEqual([]);
  });

  it('a double click on save stores one quotation and says no error; the other user sees it once', async () => {
    const call = await api();
    const count = async () => Number((await call('POST', 'quotation/fetch', { PageSize: 1, Page: 1 })).TotalItems);
    const before = await count();
    await newQuotation(two, { line: false });
    // The server answers a save after 400 ms, as over a real network: the second click of the
    // double click comes while the first one's save is on its way.
    const writes: string[] = [];
    await second.route(/\/api\//, async (route) => {
      const request = route.request();
      if (request.method() !== 'GET' && !request.url().endsWith('/fetch')) {
        writes.push(`${request.method()} ${new URL(request.url()).pathname}`);
        await new Promise((resolve) => setTimeout(resolve, 400));
      }
      await route.continue();
    });
    await second.getByRole('button', { name: /^Sauvegarder/ }).locator('visible=true').first().dblclick();
    const number = await savedNumber(second);
    // Both clicks answered: the save asked during the first one waited for it.
    await second.waitForTimeout(1500);
    expect(await errorsShown(second)).toBe(0);
    expect(writes.filter((w) => w.endsWith('/api/quotation'))).toEqual(['POST /api/quotation']);
    expect(await count()).toBe(before + 1);
    await storedOne('quotation', 'QuotationNumber', number);
    await shoot(second, 'double-save-01-saved');
    await second.unrouteAll();
    await one.openModule('Devis');
    const cell = await one.listCell(number);
    await expect.poll(() => cell.count()).toBe(1);
    expect(pageErrors).toEqual([]);
  });
});
