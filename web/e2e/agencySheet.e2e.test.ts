// The agency and company sheets in Debian's Chromium against the devserver, signed in as the
// demo administrator: header lines (format kept to one upper-case letter, a line emptied is
// deleted, read-only until the agency is saved), the accounting fields of the chosen software,
// "Dupliquer", the header image replaced (the former document deleted first, the new key only
// in the unsaved agency) and refused when it is not an image or the upload names no document;
// the last agency's delete lock; the company's accounts grid, and its text without any rate.
import { mkdirSync } from 'node:fs';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { openScreensWorkspace, type ScreensWindow as W, type ScreensWorkspace } from './support/screensWorkspace';

const SHOTS = '/tmp/shots-admin';
const PNG = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=', 'base64');
const NAME = 'Agence Rhone Alpes NordEst Villeurbannes';
let workspace: ScreensWorkspace;
let page: Page;
let agency: string;

const sheet = (endpoint: string, id: string) => page.locator(`[data-entity-sheet="${endpoint}-${id}"]`);
const tab = (id: string, name: string) => sheet('agency', id).locator(`[data-sheet-tab-button="${name}"]`).click();
const record = (endpoint: string, id: string) => page.evaluate(([e, i]) => (globalThis as W).screens.record(e!, i!), [endpoint, id] as const);
const headerCell = (id: string, column: 'Format' | 'Texte', n: number) => sheet('agency', id).getByLabel(`${column} ${n}`, { exact: true });
const headerLines = (id: string) =>
  page.evaluate((a) => (globalThis as W).screens.liveRows('agencyHeader', 'AgencyId', a), id);

beforeAll(async () => {
  mkdirSync(SHOTS, { recursive: true });
  workspace = await openScreensWorkspace({ user: 'admin' });
  page = workspace.page;
  const company = await workspace.create('company', { Name: 'Groupe Agences E2E' });
  agency = await workspace.create('agency', { Name: NAME, Code: 'LY', CompanyId: company });
  await page.evaluate((i) => (globalThis as W).screens.openSheet('agency', i), agency);
  await sheet('agency', agency).waitFor({ timeout: 60_000 });
}, 240_000);
afterAll(async () => {
  await workspace?.close();
});

describe('the agency sheet', () => {
  it('opens on its coordinates and keeps header lines to one upper-case format letter, deleting an emptied line', async () => {
    await sheet('agency', agency).locator('[data-field=Name] input').waitFor();
    await page.screenshot({ path: `${SHOTS}/agency-coordinates.png` });
    await tab(agency, 'header');
    await headerCell(agency, 'Format', 1).fill('ab');
    await headerCell(agency, 'Format', 1).press('Tab');
    await expect.poll(() => headerCell(agency, 'Format', 1).inputValue()).toBe('A');
    expect(await headerLines(agency)).toBe(1);
    await headerCell(agency, 'Texte', 2).fill('Ligne deux');
    await headerCell(agency, 'Texte', 2).press('Tab');
    await expect.poll(() => headerLines(agency)).toBe(2);
    await headerCell(agency, 'Texte', 2).fill('');
    await headerCell(agency, 'Texte', 2).press('Tab');
    await expect.poll(() => headerLines(agency)).toBe(1);
    await page.screenshot({ path: `${SHOTS}/agency-header.png` });
  });

  it('shows the accounting fields of the chosen software', async () => {
    await tab(agency, 'accounting');
    const fields = () =>
      sheet('agency', agency).locator('[data-field]').evaluateAll((nodes) => nodes.map((n) => n.getAttribute('data-field')));
    const choose = (tag: string) => page.evaluate(([i, v]) => (globalThis as W).screens.update('agency', i!, { AccountingName: v }), [agency, tag] as const);
    await choose('CIELC');
    await expect.poll(fields).toEqual(expect.arrayContaining(['AccountingEntryFile', 'AccountLength', 'CollectiveLength', 'Ciel2003Version']));
    expect(await fields()).not.toContain('AccountFile');
    await page.screenshot({ path: `${SHOTS}/agency-accounting.png` });
    await choose('CCMXX');
    await expect.poll(() => sheet('agency', agency).locator('[data-field=AccountingEntryFile]').innerText()).toContain('Dossier écritures');
    await choose('NOPE');
    await expect.poll(fields).not.toContain('AccountingEntryFile');
    await page.evaluate((i) => (globalThis as W).screens.update('agency', i, { AccountingName: null }), agency);
  });

  it('replaces the header image, deleting the former document first, and refuses what is not an image', async () => {
    await sheet('agency', agency).locator('[data-sheet-banner] [data-sheet-action=save] button').click();
    await expect.poll(() => page.evaluate((i) => (globalThis as W).screens.isChanged('agency', i), agency)).toBe(false);
    await tab(agency, 'header');
    const input = sheet('agency', agency).getByTestId('agency-image-input-header');
    await input.setInputFiles({ name: 'Logo.PNG', mimeType: 'image/png', buffer: PNG });
    await expect.poll(async () => (await record('agency', agency))?.HeaderImageStorageKey ?? null).not.toBeNull();
    const first = String((await record('agency', agency))!.HeaderImageStorageKey);
    await sheet('agency', agency).locator('[data-sheet-banner] [data-sheet-action=save] button').click();
    await expect.poll(() => page.evaluate((i) => (globalThis as W).screens.isChanged('agency', i), agency)).toBe(false);
    await sheet('agency', agency).getByTestId('agency-image-header').locator('img').waitFor();

    await workspace.clearRequestLog();
    await input.setInputFiles({ name: 'nouveau.jpg', mimeType: 'image/png', buffer: PNG });
    await expect.poll(async () => (await record('agency', agency))?.HeaderImageStorageKey).not.toBe(first);
    const calls = (await workspace.requestLog()).filter((r) => r.method !== 'GET' && !r.path.endsWith('/fetch')).map((r) => `${r.method} ${r.path}`);
    expect(calls).toEqual([`DELETE /api/files/delete/${first}`, 'POST /api/files/upload']);
    expect(await page.evaluate((i) => (globalThis as W).screens.isChanged('agency', i), agency)).toBe(true);
    await page.screenshot({ path: `${SHOTS}/agency-image.png` });

    for (const file of [
      { name: 'anime.gif', mimeType: 'image/gif', buffer: PNG },
      { name: 'faux.png', mimeType: 'image/png', buffer: Buffer.from('pas une image') },
    ]) {
      await input.setInputFiles(file);
      await page.getByRole('dialog').getByText("Le fichier n'a pas été chargé. Il n'est probablement pas une image valide ou trop lourd.").waitFor();
      await page.getByRole('dialog').getByRole('button', { name: 'OK' }).click();
    }

    // An upload answered without the new document's id keeps the key and says the image failed.
    const keyBefore = (await record('agency', agency))?.HeaderImageStorageKey;
    const warnings: string[] = [];
    const onConsole = (m: { type(): string; text(): string }) => void (m.type() === 'warning' && warnings.push(m.text()));
    page.on('console', onConsole);
    await page.route('**/api/files/upload', (route) => route.fulfill({ status: 200, contentType: 'application/json', body: '{}' }));
    try {
      await input.setInputFiles({ name: 'sans-id.png', mimeType: 'image/png', buffer: PNG });
      await page.getByRole('dialog').getByText("Le chargement de l'image a échoué.").waitFor();
      await page.getByRole('dialog').getByRole('button', { name: 'OK' }).click();
      expect(warnings.some((w) => w.includes('upload: documentId absent de la réponse'))).toBe(true);
      expect((await record('agency', agency))?.HeaderImageStorageKey).toBe(keyBefore);
    } finally {
      await page.unroute('**/api/files/upload');
      page.off('console', onConsole);
    }
  });

  it('locks "delete" on the last agency, and only there', async () => {
    const deleteAction = sheet('agency', agency).locator('[data-sheet-banner] [data-sheet-action=delete]');
    await expect.poll(() => deleteAction.getAttribute('data-disabled')).toBeNull();
    const others = (await page.evaluate(() => (globalThis as W).screens.ids('agency'))).filter((id) => id !== agency);
    expect(others.length).toBeGreaterThan(0);
    await page.evaluate((ids) => (globalThis as W).screens.forget('agency', ids), others);
    await expect.poll(() => deleteAction.getAttribute('data-disabled')).toBe('true');
    expect(await deleteAction.getAttribute('title')).toBe('La dernière agence ne peut pas être supprimée');
  });

  it('duplicates as "Copie de" and the first 21 characters, unsaved, with read-only header lines', async () => {
    await sheet('agency', agency).locator('[data-sheet-banner] [data-sheet-action=duplicate] button').click();
    await expect.poll(() => page.evaluate(() => (globalThis as W).screens.activeTabId())).not.toBe(`agency-${agency}`);
    const active = String(await page.evaluate(() => (globalThis as W).screens.activeTabId()));
    const copy = active.replace(/^agency-/, '');
    expect((await record('agency', copy))?.Name).toBe(`Copie de ${NAME.slice(0, 21)}`);
    expect(await page.evaluate((i) => (globalThis as W).screens.isChanged('agency', i), copy)).toBe(true);
    await tab(copy, 'header');
    expect(await headerCell(copy, 'Format', 1).evaluate((el: HTMLInputElement) => el.readOnly || el.disabled)).toBe(true);
    expect(await headerCell(copy, 'Format', 1).inputValue()).toBe('A');
    expect(workspace.pageErrors).toEqual([]);
  });
});

describe('the company sheet', () => {
  it('lists one row per VAT rate by ascending rate, creating and deleting account rows from its cells', async () => {
    const company = await workspace.create('company', { Name: 'Groupe Thermi E2E' });
    await page.evaluate((i) => (globalThis as W).screens.openSheet('company', i), company);
    const grid = sheet('company', company).locator('[data-product-accounts="CompanyId"]');
    await grid.waitFor({ timeout: 60_000 });
    const rates = await grid.locator('tbody th').evaluateAll((nodes) => nodes.map((n) => parseFloat(n.textContent!)));
    expect(rates.length).toBeGreaterThan(0);
    expect(rates).toEqual([...rates].sort((a, b) => a - b));
    const label = (await grid.locator('tbody th').first().innerText()).trim();
    const cell = grid.getByLabel(`Pièce ${label}`, { exact: true });
    const accounts = () => page.evaluate((c) => (globalThis as W).screens.liveRows('costTypeAccount', 'CompanyId', c), company);
    await cell.fill(' 706100 ');
    await cell.press('Tab');
    await expect.poll(accounts).toBe(1);
    await page.screenshot({ path: `${SHOTS}/company.png` });
    await cell.fill('');
    await cell.press('Tab');
    await expect.poll(accounts).toBe(0);

    // Without any rate the grid says so instead of drawing an empty table.
    const vats = await page.evaluate(() => (globalThis as W).screens.ids('vat'));
    const rateOf = await page.evaluate((ids) => ids.map((i) => (globalThis as W).screens.record('vat', i)?.Vat1 ?? null), vats);
    for (const id of vats) await page.evaluate((i) => (globalThis as W).screens.update('vat', i, { Vat1: null }), id);
    await sheet('company', company).getByText('Aucun taux de TVA configuré.').waitFor();
    for (const [i, id] of vats.entries()) await page.evaluate(([v, r]) => (globalThis as W).screens.update('vat', v!, { Vat1: r }), [id, rateOf[i]] as const);
    await grid.waitFor();
  });
});

