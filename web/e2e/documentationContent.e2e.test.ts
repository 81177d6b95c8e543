// The guide and release notes the product ships, in Debian's Chromium against the devserver
// with its demo: the guide opens on its first folder alone expanded, a search keeps the
// invoice folder and the pages titled on invoices, and the notes open on the built version.
import { mkdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { openScreensWorkspace, type ScreensWindow as W, type ScreensWorkspace } from './support/screensWorkspace';

const SHOTS = '/tmp/shots-docs';
const VERSION = /project\(vorlane[^)]*VERSION\s+([\d.]+)/.exec(readFileSync(path.resolve(__dirname, '../../CMakeLists.txt'), 'utf8'))![1]!;
let workspace: ScreensWorkspace;
let page: Page;

beforeAll(async () => {
  mkdirSync(SHOTS, { recursive: true });
  workspace = await openScreensWorkspace();
  page = workspace.page;
}, 240_000);
afterAll(async () => {
  await workspace?.close();
});

describe('the shipped guide and notes', () => {
  it('opens the guide on its first page, only its folder expanded, and searches invoices', async () => {
    await page.evaluate(() => (globalThis as W).screens.openTabById('documentation'));
    const guide = page.getByTestId('documentation-viewer');
    await guide.getByTestId('doc-column').getByRole('heading', { name: 'Se connecter', exact: true }).waitFor({ timeout: 60_000 });
    const folders = await guide.locator('[data-folder] > [aria-expanded]').evaluateAll((n) =>
      n.map((x) => [x.parentElement!.getAttribute('data-folder'), x.getAttribute('aria-expanded')]),
    );
    expect(folders[0]).toEqual(['1 - Premiers pas', 'true']);
    expect(folders.slice(1).every(([, open]) => open === 'false')).toBe(true);
    expect(folders).toHaveLength(15);
    await page.screenshot({ path: `${SHOTS}/guide-first-page.png` });

    await guide.getByPlaceholder('Rechercher un document...').fill('facture');
    await expect.poll(() => guide.locator('[data-folder]').evaluateAll((n) => n.map((x) => x.getAttribute('data-folder')))).toEqual(['4 - Contrats', '6 - Devis', '7 - Factures', '13 - Achats']);
    expect(await guide.locator('[data-doc]').evaluateAll((n) => n.map((x) => x.textContent))).toEqual([
      'Créer, facturer et résilier un contrat',
      'Commander, facturer et livrer un devis',
      'Trouver une facture',
      "Les factures d'un client",
      "La fiche d'une facture et ses avoirs",
      'Les bons de livraison',
      'Les factures fournisseur',
    ]);
    await guide.locator('[data-doc] [role=button]').nth(4).click();
    await guide.getByTestId('doc-column').getByRole('heading', { name: 'Comment faire', exact: true }).waitFor();
    // The page's picture, compiled into the built page, loads and shows.
    const picture = guide.locator('img.doc-picture').first();
    await picture.waitFor();
    await expect.poll(() => picture.evaluate((img: HTMLImageElement) => img.complete && img.naturalWidth > 0)).toBe(true);
    expect(await picture.getAttribute('alt')).toBe("La fiche d'une facture");
    await page.screenshot({ path: `${SHOTS}/guide-invoices.png` });
  });

  it('opens the notes on the built version', async () => {
    await page.evaluate(() => (globalThis as W).screens.openTabById('patch-notes'));
    const notes = page.getByTestId('patch-notes-viewer');
    await notes.getByTestId('doc-column').getByRole('heading', { name: `v${VERSION}`, exact: true }).waitFor({ timeout: 60_000 });
    expect(await notes.locator('.pn-badge').count()).toBe(await notes.locator('.pn-section').count());
    await notes.getByRole('tab', { name: 'Versions', exact: true }).click();
    expect(await notes.locator(`[data-version="${VERSION}"] [role=button]`).getAttribute('aria-current')).toBe('true');
    await page.screenshot({ path: `${SHOTS}/notes-shipped.png` });
    expect(workspace.pageErrors).toEqual([]);
  });
});
