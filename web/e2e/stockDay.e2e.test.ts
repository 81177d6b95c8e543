// A stock and purchasing clerk's day in Debian's Chromium against the devserver's small demo, on
// the demo's day, doing from the screen only what a user does: an article found by a filter and
// a new one priced by its chain; its stock per depot moved by an entry, an exit and a transfer;
// a supplier order made from a quotation's needs and one made by hand, each received (in part,
// then in full) into its depot; the supplier's invoice matched to the order's deliveries; a
// delivery note and its print; the stock, movement and reminder reports. The steps live in
// e2e/support/stockDay.mjs, on top of the office worker's (e2e/support/daysWork.mjs).
// With VORLANE_SCREENS_DIR set, a screenshot of each step goes there.
import { mkdirSync } from 'node:fs';
import { randomBytes } from 'node:crypto';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { euros } from './support/daysWork.mjs';
import { freshDaySession, openDayPage } from './support/daySession';
import { plain, quantity, stockDay } from './support/stockDay.mjs';
import { startWorkspaceServers, type WorkspaceServers } from './support/workspaceServers';

const shotsDir = process.env.VORLANE_SCREENS_DIR;
const password = randomBytes(12).toString('hex');
const LYON = 'Dépôt central Lyon';
const GRENOBLE = 'Dépôt Grenoble';
// The day's new article: a reference no demo article has.
const reference = `STK-${randomBytes(3).toString('hex').toUpperCase()}`;
const label = 'Vanne 3 voies du jour';
let servers: WorkspaceServers;
let pages: Awaited<ReturnType<typeof openDayPage>>['pages'];
let page: Page;
let day: ReturnType<typeof stockDay>;
let quotationOrder = '';
let handOrder = '';
const pageErrors: string[] = [];

beforeAll(async () => {
  if (shotsDir) mkdirSync(shotsDir, { recursive: true });
  servers = await startWorkspaceServers({ password });
  ({ pages, page } = await openDayPage(servers, pageErrors));
  day = stockDay(page, { shotsDir });
  await day.signIn(servers.origin, 'claire.martin', password);
}, 240_000);
afterAll(async () => {
  // The page ran on the demo's day (its clock installed): it is not handed to the next file.
  await pages?.discard();
  await servers?.close();
});

/** Another session of the same user, in a browser context of its own, on the demo's day. */
const freshSession = () => freshDaySession(pages, servers, (p) => stockDay(p, { shotsDir }), 'claire.martin', password);

/** The stock of the day's article per depot, from its sheet's "Stock" tab. */
async function articleStock() {
  await day.openFromList('Articles', reference);
  const depots = await day.depotStock();
  return {
    lyon: depots[LYON]?.available ?? 0,
    grenoble: depots[GRENOBLE]?.available ?? 0,
    banner: await day.currentStock(),
    // What the depots await from the suppliers.
    inOrder: [depots[LYON]?.inOrder ?? 0, depots[GRENOBLE]?.inOrder ?? 0],
  };
}

describe("a stock and purchasing clerk's day", () => {
  it('an article found by a filter; a new one with its family, supplier, purchase price and the chain\'s sale price, read back in a fresh session', async () => {
    await day.openModule('Articles');
    await day.list().locator('td[data-item-id]').first().waitFor();
    await day.filterList('Désignation', 'Sonde');
    await expect.poll(async () => (await day.list().locator('td[data-field="Label"]').allInnerTexts()).length).toBeGreaterThan(0);
    const labels = await day.list().locator('td[data-field="Label"]').allInnerTexts();
    for (const l of labels) expect(l).toMatch(/Sonde/);
    await day.shoot('stock-01-articles-filtered');

    await day.list().getByRole('button', { name: 'Ajouter' }).or(day.list().locator('button[title="Ajouter"]')).first().click();
    await day.sheet().waitFor();
    await day.type('Référence', reference);
    await day.type('Désignation', label);
    await day.choose('Famille', 'Pièces détachées');
    await day.choose('Fournisseur', 'Dispart');
    await day.type("Prix d'achat", '100');
    await day.type('F.G', '10');
    await day.type('Taux de marge', '30');
    // The chain: cost = purchase + 10 % overheads, sale = cost + 30 %.
    const value = (l: string) => day.field(l).locator('input').first().inputValue();
    await expect.poll(() => value('Prix de vente')).toBe('143');
    expect(await value('Prix de revient')).toBe('110');
    // Stocked, so that its stock is shown and counted.
    await day.sheetTab('stock');
    await day.tick('Stock');
    await day.shoot('stock-02-article-new');
    await day.save();
    await expect.poll(() => page.locator('[data-tab-id]', { hasText: reference }).count()).toBeGreaterThan(0);
    expect(await page.getByText('Sauvegarde impossible').count()).toBe(0);
    await day.shoot('stock-03-article-saved');

    const { fresh, other } = await freshSession();
    try {
      await other.openModule('Articles');
      await other.list().locator('td[data-item-id]').first().waitFor();
      await other.filterList('Référence', reference);
      await other.list().locator('td', { hasText: reference }).first().dblclick();
      await other.sheet().waitFor();
      const read = (l: string) => other.field(l).locator('input').first().inputValue();
      await expect.poll(() => read('Désignation')).toBe(label);
      expect(await other.field('Famille').innerText()).toContain('Pièces détachées');
      expect(await other.field('Fournisseur').innerText()).toContain('Dispart');
      expect([await read("Prix d'achat"), await read('F.G'), await read('Prix de revient'), await read('Prix de vente')]).toEqual(['100', '10', '110', '143']);
      // Stocked, with nothing in stock yet.
      expect(await other.currentStock()).toBe(0);
      await other.shoot('stock-04-article-fresh-session');
    } finally {
      await fresh.close();
    }
  });

  it('an entry, an exit and a transfer between depots: each previews and leaves the stock the article then shows per depot', async () => {
    const entry = await day.newMovement({ article: reference, type: 'Entrée en stock', quantity: 10, depot: LYON });
    expect(entry).toEqual({ caption: `Stock disponible ${LYON}`, before: 0, after: 10 });
    // The price and amount come from the article's purchase price.
    expect(quantity(await day.field('Montant').locator('input').inputValue())).toBe(1000);
    await day.shoot('stock-10-entry');
    await day.save();
    await expect.poll(() => page.locator('[data-tab-id]', { hasText: /^Mvt \d\d\/01\/2026$/ }).count()).toBeGreaterThan(0);
    expect((await day.newMovement({ article: reference, type: 'Sortie de stock', quantity: 2, depot: LYON })).after).toBe(8);
    await day.save();
    // A transfer: out of Lyon, into Grenoble.
    expect(await day.newMovement({ article: reference, type: 'Sortie de stock', quantity: 3, depot: LYON })).toMatchObject({ before: 8, after: 5 });
    await day.save();
    expect(await day.newMovement({ article: reference, type: 'Entrée en stock', quantity: 3, depot: GRENOBLE })).toEqual({
      caption: `Stock disponible ${GRENOBLE}`,
      before: 0,
      after: 3,
    });
    await day.shoot('stock-11-transfer-entry');
    await day.save();
    await expect.poll(async () => (await articleStock()).lyon).toBe(5);
    expect(await articleStock()).toEqual({ lyon: 5, grenoble: 3, banner: 8, inOrder: [0, 0] });
    await day.shoot('stock-12-article-stock');
    expect(pageErrors).toEqual([]);
  });

  it('a supplier order made from a quotation\'s needs ("Générer achats"), received in part then in full, moves the stock into its depot', async () => {
    await day.newFromList('Devis');
    await day.choose('Client', 'Dubois Isabelle', 'Dubois');
    await day.choose('Type vente', 'Vente comptoir');
    // A user of two agencies chooses the quotation's.
    await day.choose('Société', 'Agence de Lyon');
    await day.quotation.openLines();
    await day.quotation.addWithPlus(reference);
    await expect.poll(() => day.quotation.rows().count()).toBe(1);
    // "À commander", ticked in the table's cell mode.
    const drawer = day.quotation.drawer();
    await drawer.locator('[data-mode-button="cells"]').click();
    await day.quotation.cell(0, 'ToOrder').click();
    await page.locator('[data-editor-area]:visible [data-boolean-choice="true"]').first().click();
    await expect.poll(() => day.quotation.cell(0, 'ToOrder').locator('[role=checkbox]').getAttribute('aria-checked')).toBe('true');
    await day.save();
    await expect.poll(() => page.locator('[data-tab-id]', { hasText: /^D2026\d+$/ }).count()).toBeGreaterThan(0);
    const quotationNumber = (await page.locator('[data-tab-id]', { hasText: /^D2026\d+$/ }).first().innerText()).trim();

    await page.mouse.move(5, 450);
    await page.locator('button[aria-label="Générer achats"]:visible').last().click();
    const modal = day.dialog('Générer les achats');
    await modal.locator('tbody tr').first().waitFor();
    await day.editCell(modal, 0, 'OrderQty', 6);
    await modal.getByText('Au mieux (meilleur prix)').click();
    await modal.getByText('Générer la commande fournisseur').click();
    await day.shoot('stock-20-generate-purchases');
    await modal.getByRole('button', { name: 'Générer', exact: true }).click();
    await page.getByText('Les achats ont été générés.').waitFor();
    await page.getByRole('button', { name: 'OK', exact: true }).click();

    // The order, numbered, for the article's supplier, into the agency's depot.
    await day.openModule('Commandes fournisseurs');
    await day.list().locator('td[data-item-id]').first().waitFor();
    const [orderId] = await day.idsWhere('Date', '31/01/2026');
    expect(orderId).toBeTruthy();
    const row = day.list().locator(`tr:has(td[data-item-id="${orderId}"])`).first();
    expect(await row.innerText()).toContain('Dispart');
    expect(await row.innerText()).toContain(LYON);
    await row.locator('td').first().dblclick();
    await day.sheet().waitFor();
    quotationOrder = (await day.sheet().locator('[data-sheet-title]').first().innerText()).trim();
    expect(quotationOrder).toMatch(/^CF2026\d{3}$/);
    await page.locator('[data-drawer-toggle]:visible').first().click();
    const lines = page.locator('tbody tr:visible', { hasText: reference });
    await lines.first().waitFor();
    expect(await lines.count()).toBe(1);
    expect((await lines.first().innerText()).split('\t').map(plain)).toEqual(
      expect.arrayContaining([`${reference} - ${label}`, '6', '100,00 €', '600,00 €']),
    );
    await day.shoot('stock-21-order-from-quotation');
    await page.locator('[data-drawer-toggle]:visible').first().click();
    expect(quotationNumber).toMatch(/^D2026/);

    // The 6 are awaited in Lyon.
    expect((await articleStock()).inOrder).toEqual([6, 0]);
    await day.openFromList('Commandes fournisseurs', quotationOrder);
    // Finished, then received: 2 of the 6, then the 4 left.
    await day.tick('Commande terminée');
    await day.save();
    expect(await day.receive('BL-DIS-0131', { 0: 2 })).toBe(200);
    await day.sheet().getByText('Partielle', { exact: true }).waitFor();
    await day.shoot('stock-22-received-in-part');
    expect(await articleStock()).toMatchObject({ lyon: 7, inOrder: [4, 0] });
    await day.openFromList('Commandes fournisseurs', quotationOrder);
    expect(await day.receive('BL-DIS-0131B')).toBe(400);
    await day.sheet().getByText('Soldée', { exact: true }).waitFor();
    await day.sheetTab('movements');
    const moved = day.sheet().locator('tbody tr', { hasText: reference });
    await expect.poll(() => moved.count()).toBe(2);
    await day.shoot('stock-23-order-movements');
    expect(await articleStock()).toEqual({ lyon: 11, grenoble: 3, banner: 14, inOrder: [0, 0] });
  });

  it('a supplier order made by hand, numbered on its save, received in full into its depot', async () => {
    await day.newFromList('Commandes fournisseurs');
    await day.choose('Fournisseur', 'Dispart');
    await day.choose('Dépôt', GRENOBLE);
    await page.locator('[data-drawer-toggle]:visible').first().click();
    await page.locator('[data-action-id=add] button:visible').click();
    await page.locator('tbody tr:visible').first().waitFor();
    // The article picked in the bar's picker, then its quantity.
    await page.locator('tbody tr:visible').first().locator('td[data-field="ArticleId"]').click();
    const picker = page.locator('[data-editor-area]:visible').first();
    await picker.click();
    const search = picker.locator('input').first();
    if (await search.isEditable()) await search.fill(reference);
    await page.getByRole('option').filter({ hasText: reference }).first().click();
    await day.editCell(page.locator('body'), 0, 'Amount', 3);
    await expect.poll(async () => plain(await page.locator('tbody tr:visible').first().innerText())).toContain('300,00 €');
    await day.shoot('stock-30-order-by-hand');
    await page.locator('[data-drawer-toggle]:visible').first().click();
    await day.save();
    await expect.poll(async () => (await day.sheet().locator('[data-sheet-title]').first().innerText()).trim()).toMatch(/^CF2026\d{3}$/);
    handOrder = (await day.sheet().locator('[data-sheet-title]').first().innerText()).trim();
    expect(handOrder).not.toBe(quotationOrder);
    await day.tick('Commande terminée');
    await day.save();
    expect(await day.receive('BL-DIS-0131C')).toBe(300);
    await day.sheet().getByText('Soldée', { exact: true }).waitFor();
    await day.shoot('stock-31-order-by-hand-received');
    expect(await articleStock()).toEqual({ lyon: 11, grenoble: 6, banner: 17, inOrder: [0, 0] });
  });

  it("the supplier's invoice matched to the quotation's order: its deliveries attached, its totals theirs, read back in a fresh session", async () => {
    await day.newFromList('Factures fournisseurs');
    await day.choose('Fournisseur', 'Dispart');
    await day.type('Numéro', 'FA-DIS-0131');
    await day.type('TVA', '20');
    await day.save();
    await expect.poll(() => page.locator('[data-tab-id]', { hasText: 'FA-DIS-0131' }).count()).toBeGreaterThan(0);
    await day.sheetTab('reconciliation');
    const unbilled = day.sheet().locator('tbody').last().locator('tr', { hasText: quotationOrder });
    await expect.poll(() => unbilled.count()).toBe(2);
    await unbilled.nth(0).locator('td').nth(2).click();
    await unbilled.nth(1).locator('td').nth(2).click({ modifiers: ['Control'] });
    await day.shoot('stock-40-reconciliation');
    await page.locator('button[aria-label="Associer les lignes sélectionnées à la facture"]:visible').first().click();
    const banner = day.sheet().locator('[data-sheet-title]').first().locator('xpath=ancestor::*[2]');
    await expect.poll(async () => plain(await banner.innerText())).toContain('HT 600,00 €');
    expect(plain(await banner.innerText())).toContain('TTC 720,00 €');
    await day.save();
    await day.shoot('stock-41-invoice-matched');
    const { fresh, other } = await freshSession();
    try {
      await other.openFromList('Factures fournisseurs', 'FA-DIS-0131');
      await expect.poll(async () => quantity(await other.field('Montant HT').locator('input').inputValue())).toBe(600);
      expect(quantity(await other.field('Montant TTC').locator('input').inputValue())).toBe(720);
      await other.sheetTab('reconciliation');
      await expect.poll(() => other.sheet().locator('tbody').first().locator('tr', { hasText: reference }).count()).toBe(2);
      await other.shoot('stock-42-invoice-fresh-session');
    } finally {
      await fresh.close();
    }
  });

  it('a delivery note for a client, numbered on its save, and its print preview', async () => {
    await day.newFromList('Bons de livraison');
    await day.choose('Client', 'Dubois Isabelle', 'Dubois');
    // The client's delivery address comes in with the client, naming the recipient: the name is typed once it has.
    await expect.poll(() => day.field('Adresse').first().innerText()).toContain('78 avenue de la Gare');
    await expect.poll(() => day.field('Nom').locator('input').inputValue()).not.toBe('');
    await day.type('Nom', 'Livraison vanne Dubois');
    await day.choose('Société', 'Agence de Lyon');
    await page.locator('[data-drawer-toggle]:visible').first().click();
    const library = page.locator('[data-library="article"]:visible');
    await library.locator('[data-library-search]').fill(reference);
    const card = library.locator('[data-library-card]').filter({ hasText: reference }).first();
    await card.locator('[data-card-add]').click();
    const rows = page.locator('tbody tr[data-row-id]:visible');
    await expect.poll(() => rows.count()).toBe(1);
    await day.editCell(page.locator('body'), 0, 'Quantity', 2);
    await expect.poll(async () => plain(await rows.first().innerText())).toContain('286,00 €');
    await day.save();
    await expect.poll(() => page.locator('[data-tab-id]', { hasText: /^BL2026\d{3}$/ }).count()).toBeGreaterThan(0);
    const number = (await page.locator('[data-tab-id]', { hasText: /^BL2026\d{3}$/ }).first().innerText()).trim();
    expect(await page.getByText('Sauvegarde impossible').count()).toBe(0);
    await day.shoot('stock-50-delivery-note');
    await page.locator('[data-drawer-toggle]:visible').first().click();
    await page.getByRole('button', { name: /^Aperçu live/ }).locator('visible=true').first().click();
    const preview = page.locator('.preview-page').first();
    await preview.waitFor();
    await expect.poll(async () => plain(await preview.innerText())).toContain(`N° ${number}`);
    const text = plain(await preview.innerText());
    expect(text).toContain('Livraison vanne Dubois');
    expect(text).toContain(label);
    expect(text).toContain('286,00 €');
    await day.shoot('stock-51-delivery-note-preview');
  });

  it('the reports of the day: the stock state, the list of movements and the orders still to receive', async () => {
    // The stock state of the day's article: what its depots hold.
    await day.openModule('Articles');
    await day.list().locator('td[data-item-id]').first().waitFor();
    await day.filterList('Référence', reference);
    await expect.poll(async () => (await day.idsWhere('Reference', reference)).length).toBe(1);
    const [articleId] = await day.idsWhere('Reference', reference);
    const state = await day.printSelection([articleId!], 'Etat du stock');
    await expect.poll(() => state.innerText()).toContain(reference);
    const stateRow = (await state.innerText()).split('\n').find((l) => l.startsWith(reference))!.split('\t');
    expect(quantity(stateRow[3]!)).toBe(17);
    await day.shoot('stock-60-stock-state');

    // The movements of the day's article: four by hand, three received.
    await day.openModule('Mouvements');
    await day.list().locator('td[data-item-id]').first().waitFor();
    // The list, open since the first movement, shows what the receptions made without a refresh.
    await day.shoot('stock-61a-movements-list-open');
    await expect.poll(async () => (await day.idsWhere('ArticleId', reference)).length).toBe(7);
    const ids = await day.idsWhere('ArticleId', reference);
    const movements = await day.printSelection(ids, 'Liste des Mouvements');
    await movements.getByText('7 mouvements', { exact: true }).waitFor();
    const total = (await movements.innerText()).split('\n').find((l) => l.includes('Total général'))!.split('\t').filter(Boolean);
    // 10 + 2 + 3 + 3 by hand, 2 + 4 + 3 received; amounts at the purchase price of 100.
    expect(quantity(total[1]!)).toBe(27);
    expect(euros(total[2]!)).toBe(2700);
    await day.shoot('stock-61-movement-list');

    // The orders still to receive: the demo's awaited ones, none of the day's (all received).
    await day.openModule('Commandes fournisseurs');
    await day.list().locator('td[data-item-id]').first().waitFor();
    await expect.poll(async () => (await day.idsWhere('SupplierOrderNumber', handOrder)).length).toBe(1);
    const orders = await day.idsWhere('SupplierOrderNumber', 'CF');
    const reminders = await day.printSelection(orders, 'Relances fournisseurs');
    await reminders.getByText(/^\d+ commandes en attente$/).waitFor();
    const remindersText = await reminders.innerText();
    expect(remindersText).toContain('2 commandes en attente');
    expect(remindersText).not.toContain(quotationOrder);
    expect(remindersText).not.toContain(handOrder);
    await day.shoot('stock-62-supplier-reminders');
    expect(pageErrors).toEqual([]);
  });
});
