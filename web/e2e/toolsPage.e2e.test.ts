// The tools page in Debian's Chromium against the devserver, signed in as the demo
// administrator: the catalogue by section and French label, its search, the required
// parameters, what a call sends (no body without parameters, no emptied value), and how its
// outcome is reported (the counts and warnings of tools run on the devserver, the unavailable
// notice of a 501, a refusal's code) with the form kept for another try.
import { mkdirSync } from 'node:fs';
import type { Page, Request } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { openScreensWorkspace, type ScreensWindow as W, type ScreensWorkspace } from './support/screensWorkspace';

const SHOTS = '/tmp/shots-admin';
let workspace: ScreensWorkspace;
let page: Page;

const tree = () => page.getByTestId('tools-tree');
const pick = async (label: string) => {
  await tree().getByRole('button', { name: label, exact: true }).click();
  await page.getByTestId('tool-form').getByRole('heading', { name: label }).waitFor();
};
const status = () => page.getByTestId('tool-status').innerText();
const run = () => page.getByTestId('tool-form').getByRole('button', { name: 'Valider' });
const dialog = () => page.getByRole('dialog');
const closeDialog = async () => {
  await dialog().getByRole('button', { name: 'OK' }).click();
  await dialog().waitFor({ state: 'detached' });
};

beforeAll(async () => {
  mkdirSync(SHOTS, { recursive: true });
  workspace = await openScreensWorkspace({ user: 'admin' });
  page = workspace.page;
  await page.evaluate(() => (globalThis as W).screens.openTabById('tools'));
  await page.getByTestId('tools-page').waitFor({ timeout: 60_000 });
}, 240_000);
afterAll(async () => {
  await workspace?.close();
});

describe('the tools page', () => {
  it('lists each section by French label and searches labels, descriptions and sections', async () => {
    const entries = (section: string) =>
      tree().locator(`[data-section=${section}] [data-entry]`).evaluateAll((nodes) => nodes.map((n) => n.textContent!.trim()));
    await tree().locator('[data-section=miseAJour] [data-entry]').first().waitFor();
    const update = await entries('miseAJour');
    expect(update).toHaveLength(8);
    expect(update).toEqual([...update].sort((a, b) => a.localeCompare(b, 'fr')));
    const sections = await tree().locator('[data-section]').evaluateAll((nodes) => nodes.map((n) => n.getAttribute('data-section')));
    expect(sections).toEqual(['miseAJour', 'interventions', 'encaissements', 'clients', 'zones', 'factures', 'parcs', 'articles', 'ovrek', 'utilisateur']);

    await page.getByPlaceholder('Rechercher un outil ou une section...').fill('articles');
    await expect.poll(() => tree().locator('[data-section]').evaluateAll((n) => n.map((x) => x.getAttribute('data-section')))).toEqual([
      'miseAJour',
      'articles',
      'ovrek',
    ]);
    expect(await entries('articles')).toHaveLength(4);
    expect(await entries('miseAJour')).toEqual(['Les prix des articles1']);
    await page.screenshot({ path: `${SHOTS}/tools-search.png` });
    await page.getByPlaceholder('Rechercher un outil ou une section...').fill('');
  });

  it('waits for both deadline dates, and runs a tool without parameters with no body', async () => {
    await pick("Archiver l'échéance contrat et mettre à jour la date d'échéance");
    expect(await status()).toBe('À renseigner avant de lancer : Échéances du, Échéances au');
    expect(await run().isDisabled()).toBe(true);
    const date = (param: string) => page.locator(`[data-param=${param}] input`).first();
    await date('deadlineFrom').fill('01/01/19');
    await date('deadlineFrom').press('Tab');
    expect(await status()).toBe('À renseigner avant de lancer : Échéances au');
    await date('deadlineTo').fill('31/12/26');
    await date('deadlineTo').press('Tab');
    await expect.poll(status).toBe('Prêt à être lancé.');
    expect(await run().isEnabled()).toBe(true);
    await page.screenshot({ path: `${SHOTS}/tools-renewal.png` });
    // Run on the devserver: the demo's contracts due in 2026 renewed, their periods archived,
    // and the warning that a second run would push the deadlines again.
    await run().click();
    await dialog().getByText('Traitement terminé').waitFor();
    const renewal = await dialog().innerText();
    expect(renewal).toMatch(/Contrat : 0 créées, [1-9]\d* modifiées, 0 supprimées, \d+ ignorées/);
    expect(renewal).toMatch(/Échéance contrat : [1-9]\d* créées, 0 modifiées, 0 supprimées, 0 ignorées/);
    expect(renewal).toContain('ne relancez pas');
    await page.screenshot({ path: `${SHOTS}/tools-renewal-report.png` });
    await closeDialog();

    await pick("Reconstituer l'annuaire téléphonique");
    expect(await page.getByText("Cet outil n'a aucun paramètre.").count()).toBe(1);
    expect(await status()).toBe('Prêt à être lancé.');
    await workspace.clearRequestLog();
    await run().click();
    await dialog().getByText('Traitement terminé').waitFor();
    expect(await dialog().innerText()).toMatch(/Annuaire téléphonique : [1-9]\d* créées, 0 modifiées, 0 supprimées, 0 ignorées/);
    await page.screenshot({ path: `${SHOTS}/tools-phone-book-report.png` });
    await closeDialog();
    const posts = (await workspace.requestLog()).filter((r) => r.path === '/api/tools/phone-book/rebuild');
    expect(posts).toHaveLength(1);
    expect(posts[0]!.body).toBe('');
  });

  it('warns before a destructive tool, runs it and reports it; a 501 shows the unavailable notice', async () => {
    await pick('Résilier les contrats non renouvelés');
    await page.getByText("Cet outil modifie beaucoup de données d'un seul coup. Vérifiez vos réglages avant de valider.").waitFor();
    const days = page.locator('[data-param=overdueDays] input');
    await days.fill('30');
    await days.press('Tab');
    await page.screenshot({ path: `${SHOTS}/tools-cancel-form.png` });
    await run().click();
    await dialog().getByText('Traitement terminé').waitFor();
    expect(await dialog().innerText()).toMatch(/Contrat : 0 créées, \d+ modifiées, 0 supprimées, 0 ignorées/);
    await page.screenshot({ path: `${SHOTS}/tools-cancel-report.png` });
    await closeDialog();

    await pick('Recharger les durées entretien appareils');
    await page.route('**/api/tools/device/maintenance-duration-reload', (route) => route.fulfill({ status: 501, body: '' }));
    await run().click();
    await dialog().getByText("n'est pas encore disponible").waitFor();
    expect(await dialog().innerText()).toContain('Recharger les durées entretien appareils');
    await closeDialog();
    await page.unroute('**/api/tools/device/maintenance-duration-reload');
  });

  it('sends no emptied number, reports the counts and warnings, and shows a refusal with its code', async () => {
    await pick('Les prix des articles');
    const digits = page.locator('[data-param=roundingDigits] input');
    expect(await digits.inputValue()).toBe('2');
    await digits.fill('');
    await digits.press('Tab');
    const sent: unknown[] = [];
    await page.route('**/api/tools/article/prices-bulk-update', async (route) => {
      sent.push(JSON.parse(route.request().postData() ?? 'null'));
      await route.fulfill({
        status: 200,
        contentType: 'application/json',
        body: JSON.stringify({ entities: [{ entity: 'Client', created: 0, updated: 12, deleted: 0, ignored: 0 }], warnings: ['3 articles sans prix d\'achat'] }),
      });
    });
    await run().click();
    await dialog().getByText('Traitement terminé').waitFor();
    expect(await dialog().innerText()).toContain("Client : 0 créées, 12 modifiées, 0 supprimées, 0 ignorées\n\n3 articles sans prix d'achat");
    await page.screenshot({ path: `${SHOTS}/tools-report.png` });
    await closeDialog();
    expect(sent).toHaveLength(1);
    expect(sent[0]).not.toHaveProperty('roundingDigits');
    expect(sent[0]).toMatchObject({ purchasePricePercent: 0, salePricePercent: 0, updatePurchasePriceDate: false });

    await page.route('**/api/tools/article/prices-bulk-update', (route) =>
      route.fulfill({ status: 409, contentType: 'application/json', body: JSON.stringify({ ErrorCode: 'OUTIL_EN_COURS' }) }),
    );
    await run().click();
    await dialog().getByText('code OUTIL_EN_COURS').waitFor();
    expect(await dialog().innerText()).toContain('Les prix des articles');
    await closeDialog();
    expect(await digits.inputValue()).toBe('');
    expect(await run().isEnabled()).toBe(true);
    await page.unroute('**/api/tools/article/prices-bulk-update');
  });

  it('runs the device category reload on the devserver and reports its counts', async () => {
    await pick('Recharger les catégories appareils');
    const answered = page.waitForResponse((r: { url(): string }) => r.url().endsWith('/api/tools/device/category-reload'));
    await run().click();
    expect((await answered).status()).toBe(200);
    await dialog().getByText('Traitement terminé').waitFor();
    expect(await dialog().innerText()).toMatch(/Appareil : 0 créées, \d+ modifiées, 0 supprimées, \d+ ignorées/);
    await closeDialog();
    expect(workspace.pageErrors).toEqual([]);
    void ({} as Request);
  });
});
