// What the office user (claire.martin, not an administrator) meets on the pages and files that
// only administrators may change, in Debian's Chromium against the devserver: the tools, the
// company parameters and the agency shown read only with the reason, the agency's image files
// refused by the server; a file over its field's limit refused before it is read; and the
// supplier's contacts table, whose own "Sauvegarder" stores what it shows (read back from the
// server). Build the native devserver first.
import { mkdirSync, truncateSync, writeFileSync } from 'node:fs';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { openScreensWorkspace, type ScreensWindow as W, type ScreensWorkspace } from './support/screensWorkspace';

const SHOTS = '/tmp/shots-office-rights';
/** A 50 MB file of that name (sparse, so that making it costs nothing). */
function fiftyMegabytes(name: string): string {
  const path = `${SHOTS}/${name}`;
  writeFileSync(path, '');
  truncateSync(path, 50 * 1024 * 1024);
  return path;
}

/** The records of an endpoint as the devserver stores them (read with the administrator's token). */
async function stored(workspace: ScreensWorkspace, endpoint: string, rule: Record<string, unknown> = {}): Promise<Record<string, unknown>[]> {
  const answer = await fetch(`${workspace.servers.businessRoot}${endpoint}/fetch`, {
    method: 'POST',
    headers: { Authorization: `Bearer ${workspace.adminToken}`, 'Content-Type': 'application/json' },
    body: JSON.stringify({ Filters: { Operator: 'AND', Conditions: Object.keys(rule).length ? [{ Rule: rule }] : [] }, PageSize: 50 }),
  });
  return ((await answer.json()) as { Data?: Record<string, unknown>[] }).Data ?? [];
}

function upload(workspace: ScreensWorkspace, token: string, entityType: string, entityId: string) {
  const form = new FormData();
  form.append('entityId', entityId);
  form.append('entityType', entityType);
  form.append('folderPath', '');
  form.append('file', new Blob([Buffer.from('GIF89a')], { type: 'image/gif' }), 'entete.gif');
  return fetch(`${workspace.servers.businessRoot}files/upload`, { method: 'POST', headers: { Authorization: `Bearer ${token}` }, body: form });
}

async function openSheet(page: Page, endpoint: string, id: string) {
  await page.evaluate(([e, i]) => (globalThis as W).screens.openSheet(e!, i!), [endpoint, id]);
  const sheet = page.locator(`[data-entity-sheet="${endpoint}-${id}"]`);
  await sheet.locator('[data-sheet-title]').waitFor();
  return sheet;
}

describe('the office user', () => {
  let workspace: ScreensWorkspace;
  let page: Page;
  let agencyId = '';
  const token = () => page.evaluate(() => (JSON.parse(localStorage.getItem('vorlane_auth') ?? '{}') as { token?: string }).token ?? '');

  beforeAll(async () => {
    mkdirSync(SHOTS, { recursive: true });
    workspace = await openScreensWorkspace();
    page = workspace.page;
    agencyId = String((await stored(workspace, 'agency'))[0]!.Id);
  }, 240_000);
  afterAll(async () => {
    await workspace?.close();
  });

  it('sees the tools read only, with the reason, and cannot run one', async () => {
    await page.evaluate(() => (globalThis as W).screens.openTabById('tools'));
    await page.getByTestId('tools-page').waitFor();
    expect(await page.getByTestId('tools-refusal').textContent()).toBe('Réservé aux administrateurs : vous pouvez consulter les outils, pas les lancer.');
    await page.getByTestId('tools-tree').locator('[data-section=clients] [data-entry]').first().click();
    await page.getByTestId('tool-form').waitFor();
    expect(await page.getByTestId('tool-status').textContent()).toBe('Réservé aux administrateurs : vous pouvez consulter les outils, pas les lancer.');
    expect(await page.getByTestId('tool-form').getByRole('button', { name: 'Valider' }).isDisabled()).toBe(true);
    await page.screenshot({ path: `${SHOTS}/tools.png` });
  });

  it('sees the company parameters read only, with the reason', async () => {
    await page.evaluate(() => (globalThis as W).screens.openTabById('parameters'));
    await page.getByTestId('parameter-page').waitFor({ timeout: 60_000 });
    expect(await page.getByTestId('parameter-refusal').textContent()).toBe(
      'Réservé aux administrateurs : vous pouvez consulter les paramètres de la société, pas les modifier.',
    );
    const content = page.getByTestId('parameter-content');
    await content.locator('[aria-readonly=true]').first().waitFor();
    // Not one company parameter drawn as text may be edited.
    expect(await content.locator('[data-plain][aria-readonly]:not([aria-readonly=true])').count()).toBe(0);
    await page.screenshot({ path: `${SHOTS}/parameters.png` });
  });

  it('sees an agency read only, with the reason, and the server refuses its image files to her', async () => {
    const sheet = await openSheet(page, 'agency', agencyId);
    expect(await sheet.locator('[data-sheet-refusal]').textContent()).toBe('Réservé aux administrateurs : vous pouvez consulter cette fiche, pas la modifier.');
    expect(await sheet.getAttribute('data-read-only')).toBe('true');
    await page.screenshot({ path: `${SHOTS}/agency.png` });

    expect((await upload(workspace, await token(), 'agency', agencyId)).status).toBe(403);
    // An image an administrator put on the agency: she cannot delete it, he can.
    const uploaded = await upload(workspace, workspace.adminToken, 'agency', agencyId);
    expect(uploaded.status).toBe(200);
    const documentId = ((await uploaded.json()) as { documentId: string }).documentId;
    const set = await fetch(`${workspace.servers.businessRoot}agency`, {
      method: 'PATCH',
      headers: { Authorization: `Bearer ${workspace.adminToken}`, 'Content-Type': 'application/json' },
      body: JSON.stringify([{ Id: agencyId, HeaderImageStorageKey: documentId }]),
    });
    expect(set.ok).toBe(true);
    const remove = (who: string) => fetch(`${workspace.servers.businessRoot}files/delete/${documentId}`, { method: 'DELETE', headers: { Authorization: `Bearer ${who}` } });
    expect((await remove(await token())).status).toBe(403);
    expect(await stored(workspace, 'document', { Id: documentId })).toHaveLength(1);
    expect((await remove(workspace.adminToken)).status).toBe(200);
    expect(await stored(workspace, 'document', { Id: documentId })).toHaveLength(0);
  });

  it("stores a contact from the contacts table's own Sauvegarder", async () => {
    const SWITCHES = [
      'PrintCostedOrder', 'SkipFirstLine', 'UpdateArticlePurchasePriceWithPublicPrice', 'UpdateArticlePurchasePriceWithNetPrice',
      'UpdateArticleSalePriceWithPublicPrice', 'UpdateArticleSalePriceWithPurchasePrice', 'UpdateArticleSalePriceWithCostPrice',
      'AddNewArticle', 'LoadReference', 'LoadScanningCode', 'LoadBrandReference', 'SearchBrandReference', 'UpdateReference',
      'UpdateArticleName', 'UpdateFamilyAndCategory', 'UpdateBrandAndBrandReference',
    ];
    const supplier = await workspace.create('articleSupplier', { ...Object.fromEntries(SWITCHES.map((s) => [s, false])), Name: 'Thermo Négoce' });
    const contact = await workspace.create('supplierContact', { ArticleSupplierId: supplier, Name: 'Martine Roux' });
    const sheet = await openSheet(page, 'articleSupplier', supplier);
    await sheet.locator('[data-sheet-tab-button="contacts"]').click();
    await sheet.getByText('Martine Roux').click();
    await sheet.locator('[data-field=Position] input').fill('Comptable');
    await sheet.locator('[data-field=Position] input').press('Tab');
    await sheet.locator('[data-action-id=save] button').click();
    await expect.poll(async () => (await stored(workspace, 'supplierContact', { Id: contact }))[0]?.Position).toBe('Comptable');
    await expect.poll(() => page.evaluate(([e, i]) => (globalThis as W).screens.isChanged(e!, i!), ['supplierContact', contact])).toBe(false);
    await page.screenshot({ path: `${SHOTS}/supplier-contacts.png` });
    expect(workspace.pageErrors).toEqual([]);
  });

  it('refuses a theme file over its limit at once, naming the limit, before reading it', async () => {
    await page.evaluate(() => (globalThis as W).screens.openTabById('theme-builder'));
    await page.getByTestId('theme-builder').waitFor();
    await page.getByTestId('theme-import-file').setInputFiles(fiftyMegabytes('theme.json'));
    await page.getByText('Fichier trop volumineux (50 Mo) : ce champ accepte 2 Mo au plus.').first().waitFor({ timeout: 5_000 });
  });
});

describe('an administrator', () => {
  let workspace: ScreensWorkspace;
  let page: Page;

  beforeAll(async () => {
    workspace = await openScreensWorkspace({ user: 'admin' });
    page = workspace.page;
  }, 240_000);
  afterAll(async () => {
    await workspace?.close();
  });

  it("refuses a letterhead image over its limit at once, naming the limit, and sends nothing", async () => {
    mkdirSync(SHOTS, { recursive: true });
    const agencyId = String((await stored(workspace, 'agency'))[0]!.Id);
    const sheet = await openSheet(page, 'agency', agencyId);
    expect(await sheet.locator('[data-sheet-refusal]').count()).toBe(0);
    await sheet.locator('[data-sheet-tab-button="header"]').click();
    await workspace.clearRequestLog();
    await sheet.getByTestId('agency-image-input-header').setInputFiles(fiftyMegabytes('entete.png'));
    await page.getByText('Fichier trop volumineux (50 Mo) : ce champ accepte 5 Mo au plus.').first().waitFor({ timeout: 5_000 });
    await page.screenshot({ path: `${SHOTS}/image-too-large.png` });
    expect((await workspace.requestLog()).filter((r) => r.path.includes('/files/'))).toEqual([]);
  });
});
