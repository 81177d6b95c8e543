// The shipped guide replayed as a new user follows it, in Debian's Chromium against the
// devserver with its demo: each folder's steps, by the names the pages give the buttons,
// fields and tabs, with a screenshot of what the page describes as its result.
import { randomBytes } from 'node:crypto';
import { mkdirSync } from 'node:fs';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { keptReusedPage, type ReusedPage } from './support/reusedPage';
import { scrollTableRight } from './support/tableColumns';
import { startWorkspaceServers, type WorkspaceServers } from './support/workspaceServers';

const SHOTS = '/tmp/shots-docs';
const password = randomBytes(12).toString('hex');
let servers: WorkspaceServers;
let pages: ReusedPage;
let page: Page;
const pageErrors: string[] = [];

beforeAll(async () => {
  mkdirSync(SHOTS, { recursive: true });
  servers = await startWorkspaceServers({ password });
  // The page the worker's last file left (./support/reusedPage.ts), on empty storage.
  pages = await keptReusedPage({ locale: 'fr-FR', viewport: { width: 1500, height: 900 } });
  const context = await pages.context();
  context.setDefaultTimeout(60_000);
  pages.own(
    await context.addInitScript(
      (roots) => {
        (globalThis as unknown as { __VORLANE_SERVICE_ROOTS__: unknown }).__VORLANE_SERVICE_ROOTS__ = roots;
      },
      { businessApiUrl: servers.businessRoot, authApiUrl: servers.authRoot },
    ),
  );
}, 240_000);
afterAll(async () => {
  await pages?.close();
  await servers?.close();
});

const list = (endpoint: string) => page.locator(`[data-testid="generic-list-page"][data-endpoint="${endpoint}"]`);
const shown = () => page.locator('[data-testid="generic-list-page"]:visible');
/** The first column of each shown row, as the user reads it. */
const cells = (column: number) => shown().locator('tbody tr[data-index]').evaluateAll((rows, c) => rows.map((r) => (r as HTMLElement).innerText.split('\t')[c as number]?.trim() ?? ''), column);

/** "Dans le tableau de navigation, cliquez sur « <label> »": back to the board by its grid icon, then the tile. */
async function openModule(label: string) {
  await page.getByRole('button', { name: 'Tableau de navigation', exact: true }).click();
  await page.getByPlaceholder('Rechercher un module...').fill(label);
  await page.locator(`[data-module][title="${label}"]:visible`).first().click();
}
async function openList(label: string) {
  await openModule(label);
  await shown().locator('td[data-item-id]').first().waitFor();
}
/** "cliquez dans « Ajouter un filtre... » et choisissez le champ". */
async function chooseField(field: string) {
  await shown().getByPlaceholder('Ajouter un filtre...').click();
  await shown().locator('[data-filter-step="field"]').getByText(field, { exact: true }).click();
}
/** "ouvrez le menu « Options de colonne » ... et choisissez <sort>". */
async function sortBy(column: RegExp, sort: string) {
  const header = shown().getByRole('columnheader', { name: column });
  // A wide list draws the headers in view alone: the user scrolls it across to the column.
  for (let end = false; (await header.count()) === 0 && !end; ) end = await scrollTableRight(shown());
  await header.hover();
  await header.getByRole('button', { name: 'Options de colonne' }).click();
  await page.getByText(sort, { exact: true }).click();
}
const bannerButton = (title: string) => page.locator(`[data-sheet-tab]:visible button[title="${title}"]`).first();

describe('the guide, followed', () => {
  it('1 - Premiers pas: signs in, opens the board and a client', async () => {
    // 01-se-connecter
    page = (await pages.open(`${servers.origin}/`)).page;
    page.on('pageerror', (e) => pageErrors.push(e.message));
    await page.getByPlaceholder("Entrez votre nom d'utilisateur").fill('claire.martin');
    await page.getByPlaceholder('Entrez votre mot de passe').fill(password);
    await page.getByRole('button', { name: 'Se connecter' }).click();
    await page.getByTestId('workspace').waitFor({ timeout: 90_000 });
    await page.screenshot({ path: `${SHOTS}/replay-board.png` });
    await page.getByRole('heading', { name: 'Tableau de navigation' }).waitFor();
    // 02-le-tableau-de-navigation, then 2 - Clients / 01-trouver-un-client
    await page.getByPlaceholder('Rechercher un module...').fill('Clients');
    await page.locator('[data-module="clients"]').first().click();
    const first = list('client').locator('td[data-item-id]').first();
    await first.waitFor();
    await first.dblclick();
    await page.locator('[data-sheet-tab^="client-"]').first().waitFor();
    await page.screenshot({ path: `${SHOTS}/replay-client.png` });
    // 03-onglets-et-fenetres: the tab's context menu, and a favourite named and kept
    await page.getByRole('tab', { name: /^Clients/ }).click({ button: 'right' });
    await expect.poll(() => page.locator('[data-testid^="context-"]').allInnerTexts()).toEqual(expect.arrayContaining(["Fermer l'onglet", 'Fermer les autres onglets', 'Ajouter aux favoris']));
    await page.getByTestId('context-favorite').click();
    await page.getByTestId('name-dialog').getByRole('button', { name: 'Ajouter', exact: true }).click();
    await page.getByTestId('name-dialog').waitFor({ state: 'detached' });
    await page.getByRole('tab', { name: /^Clients/ }).click({ button: 'right' });
    await page.getByText('Retirer des favoris').waitFor();
    await page.keyboard.press('Escape');
    expect(pageErrors).toEqual([]);
  }, 240_000);

  it('2 - Clients: a text filter, a sort from the column menu, the sheet and its tabs', async () => {
    await openList('Clients');
    await chooseField('Nom');
    await page.keyboard.type('Petit');
    await page.keyboard.press('Enter');
    await expect.poll(async () => (await cells(0)).every((name) => name.startsWith('Petit')) && (await cells(0)).length > 0).toBe(true);
    await sortBy(/Référence/, 'Tri decroissant (Z - A)');
    await expect.poll(async () => { const refs = await cells(1); return refs.length > 1 && refs[0]! > refs[1]!; }).toBe(true);
    await shown().locator('td[data-item-id]').first().dblclick();
    await bannerButton('Client').waitFor();
    for (const tab of ['Comptabilité', 'Sites', 'Parc', 'Contrats', 'Historique', 'Documents', 'Anomalies', 'Adresses', 'Parrainage']) await bannerButton(tab).waitFor();
    await bannerButton('Comptabilité').click();
    await page.locator('[data-sheet-tab]:visible button[title="C.A. annuels"]').waitFor();
    await page.screenshot({ path: `${SHOTS}/replay-client-accounting.png` });
  }, 120_000);

  it('3 and 4 - the sites, devices, contracts and collective contracts lists, and their sheets', async () => {
    await openList('Sites');
    for (const button of ['Sauvegarder', 'Annuler toutes les modifications']) await shown().locator(`button[title="${button}"]`).waitFor();
    // 3/01 step 3: in cell mode, a cell changed in place, then saved with the green button;
    // the server's answer to a refresh shows it.
    await shown().locator('button[title="Mode sélection de cellules"]').click();
    const name = `Site relu ${randomBytes(3).toString('hex')}`;
    const firstCell = shown().locator('td[data-item-id][data-field="Name"]').first();
    const siteId = await firstCell.getAttribute('data-item-id');
    const cell = shown().locator(`td[data-item-id="${siteId}"][data-field="Name"]`);
    await cell.dblclick();
    // The double click puts the cell's value in the banner's editor and focuses it: a key
    // pressed before that only starts the edit, and its character is lost.
    await expect.poll(() => shown().locator('[data-editor-area] input').first().evaluate((input) => input === document.activeElement)).toBe(true);
    await page.keyboard.press('ControlOrMeta+a');
    await page.keyboard.type(name);
    await page.keyboard.press('Enter');
    const saved = page.waitForResponse((r) => r.request().method() !== 'GET' && r.url().includes('/api/site'));
    await shown().locator('button[title="Sauvegarder"]').click();
    expect((await saved).ok()).toBe(true);
    await expect.poll(() => cell.innerText()).toBe(name);
    await openList('Appareils');
    await shown().locator('button[title="Rafraîchir les données"]').click();
    await openList('Contrats');
    await shown().locator('td[data-item-id]').first().dblclick();
    await bannerButton('Informations').waitFor();
    await openList('Contrats collectifs');
    await shown().getByText('Filtres prédéfinis').waitFor();
    await shown().locator('td[data-item-id]').first().dblclick();
    await bannerButton('Révisions').waitFor();
    await bannerButton('Détail').click();
    for (const tab of ['Prestations', 'Interventions', 'Bordereau de prix', 'Factures', 'Documents']) await page.locator('[data-sheet-tab]:visible').getByText(tab, { exact: true }).first().waitFor();
    await page.screenshot({ path: `${SHOTS}/replay-collective-detail.png` });
  }, 120_000);

  it('5 - Planning et rendez-vous: a period on the start date', async () => {
    await openList('Rendez-vous');
    await chooseField('Date/heure début');
    // The operator list's "Période", not the badge of the operator being composed.
    await shown().locator('[data-filter-step="operator"] button').filter({ hasText: 'Période' }).first().click();
    const period = shown().locator('[data-filter-step="value"]');
    await period.getByLabel('Date début').fill('2026-01-01');
    await period.getByLabel('Date fin').fill('2026-03-31');
    await period.getByRole('button', { name: 'Valider', exact: true }).click();
    const inPeriod = (day: string) => { const [d, m, y] = day.slice(0, 10).split('/'); const iso = `${y}-${m}-${d}`; return iso >= '2026-01-01' && iso <= '2026-03-31'; };
    await expect.poll(async () => { const days = await cells(0); return days.length > 0 && days.every(inPeriod); }).toBe(true);
    await page.screenshot({ path: `${SHOTS}/replay-appointments-period.png` });
  }, 120_000);

  it("6 - Devis: the quotation's sheet, its lines drawer and totals, and its preview", async () => {
    await openList('Devis');
    await shown().locator('td[data-item-id]').first().dblclick();
    await page.getByText(/^Devis N°/).first().waitFor();
    await bannerButton('Général').waitFor();
    for (const total of ['H.T.', 'T.V.A.', 'T.T.C.', 'Réglé']) await page.getByText(total, { exact: true }).first().waitFor();
    await page.getByRole('button', { name: 'Lignes du devis' }).click();
    await page.getByTestId('quotation-lines').waitFor();
    await page.getByText('Bibliothèque', { exact: true }).first().waitFor();
    await page.screenshot({ path: `${SHOTS}/replay-quotation-lines.png` });
    await openList('Devis');
    await shown().locator('td[data-item-id]').first().click();
    await shown().locator('button[title="Aperçu live"]').click();
    await page.getByRole('tab', { name: /^Aperçu — D/ }).waitFor();
    await page.getByText('Liste des commandes clients').first().waitFor();
  }, 120_000);

  it("7 and 8 - a client's invoices by reference, the receipts and bank deposits", async () => {
    await openList('Factures');
    await chooseField('Référence');
    await page.keyboard.type('C00004');
    await page.keyboard.press('Enter');
    await expect.poll(async () => { const refs = await cells(3); return refs.length > 0 && refs.every((r) => r === 'C00004'); }).toBe(true);
    await openList('Encaissements');
    await openList('Remises en banque');
  }, 120_000);

  it('9 - Impression et états: the selection printed as a list, zoomed, with its parameters', async () => {
    await openList('Devis');
    const rows = shown().locator('tbody tr');
    await rows.nth(0).locator('td[data-item-id]').first().click();
    await rows.nth(2).locator('td[data-item-id]').first().click({ modifiers: ['Shift'] });
    await shown().locator('button[title="Aperçu live"]').click();
    await page.getByText('Imprimer la sélection').waitFor();
    await page.getByRole('button', { name: 'Liste des devis' }).click();
    await page.getByRole('tab', { name: 'Aperçu — Liste des devis' }).waitFor();
    await page.getByText('3 éléments sélectionnés').waitFor();
    await page.getByRole('button', { name: 'Zoomer', exact: true }).click();
    await page.getByText('110 %').waitFor();
    await page.getByRole('button', { name: 'Revenir à 100 %' }).click();
    await page.getByText('Paramètres', { exact: true }).last().click();
    await page.getByText('Ordre de tri').waitFor();
    await page.getByRole('button', { name: 'Imprimer aperçu' }).waitFor();
    await page.screenshot({ path: `${SHOTS}/replay-preview-list.png` });
  }, 120_000);

  it('10 and 11 - the parameter page searched, a tool opened and run', async () => {
    await openModule('Paramètres');
    await page.getByPlaceholder('Rechercher un paramètre...').fill('TVA');
    for (const button of ['Sauvegarder', 'Annuler les modifications', 'Tout déplier', 'Tout replier', 'Afficher tout']) await page.getByRole('button', { name: button }).waitFor();
    await page.screenshot({ path: `${SHOTS}/replay-parameters.png` });
    await openModule('Outils');
    await page.getByPlaceholder('Rechercher un outil ou une section...').fill('Configuration');
    await page.getByText('Configuration', { exact: true }).first().click();
    for (const button of ['Exporter', 'Importer un fichier', 'Réinitialiser']) await page.getByRole('button', { name: button, exact: true }).waitFor();
    await page.screenshot({ path: `${SHOTS}/replay-tool-configuration.png` });
    // 11/02: the configuration exported to a file, then that file imported back.
    const [download] = await Promise.all([page.waitForEvent('download'), page.getByRole('button', { name: 'Exporter', exact: true }).click()]);
    const file = `${SHOTS}/configuration.json`;
    await download.saveAs(file);
    await page.getByText(/^Export terminé : /).waitFor();
    const chooser = page.waitForEvent('filechooser');
    await page.getByRole('button', { name: 'Importer un fichier', exact: true }).click();
    await (await chooser).setFiles(file);
    await page.getByRole('button', { name: 'Confirmer', exact: true }).click();
    await page.getByText(/^Import terminé : /).waitFor();
    await page.getByRole('button', { name: 'OK', exact: true }).click();
    await page.getByPlaceholder('Rechercher un outil ou une section...').fill('Recharger les techniciens');
    await page.getByText('Recharger les techniciens').first().click();
    await page.getByText("Cet outil n'a aucun paramètre.").waitFor();
    // The demo user is no administrator: the page says so and offers no run, as the guide says.
    await page.getByTestId('tools-refusal').getByText('Réservé aux administrateurs : vous pouvez consulter les outils, pas les lancer.').waitFor();
    expect(await page.getByTestId('tool-status').textContent()).toBe('Réservé aux administrateurs : vous pouvez consulter les outils, pas les lancer.');
    expect(await page.getByRole('button', { name: 'Valider' }).isDisabled()).toBe(true);
    await page.screenshot({ path: `${SHOTS}/replay-tool-run.png` });
    expect(pageErrors).toEqual([]);
  }, 120_000);
});
