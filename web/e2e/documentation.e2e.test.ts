// The three documentation viewers in Debian's Chromium against the devserver: the rule
// viewer's selection shared between windows and kept over a reload, a remembered document
// that is gone, the search that opens every branch, the empty library, the guide's first
// page and its obsolete pages, the release notes' versions, the return to the top when the
// document changes, and the rule viewer over the documents generated from the core.
import { mkdirSync } from 'node:fs';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { openScreensWorkspace, type ScreensWindow, type ScreensWorkspace } from './support/screensWorkspace';

type W = ScreensWindow & {
  documentation: { openUclViewer(id?: string): void; resolveUclDocId(name: string): string | undefined; selectedDocId(): string | null; select(id: string | null): void };
};

const SHOTS = '/tmp/shots-docs';
const DEVIS_017 = 'UCL_DEVIS_017_QuotationRecomputeAllLinesCommand';
const DEVIS_100 = 'UCL_DEVIS_100_QuotationArchive';
let workspace: ScreensWorkspace;
let page: Page;

async function goTo(target: Page, library: 'fixture' | 'empty' | 'built'): Promise<void> {
  await target.goto(`${workspace.servers.origin}/e2e/harness/documentation.html${library === 'built' ? '' : `?library=${library}`}`);
  // The screens are registered before the workspace draws its tabs.
  await target.getByTestId('workspace').waitFor({ timeout: 90_000 });
  await target.waitForFunction(() => (globalThis as W).screens?.sessionReady(), undefined, { timeout: 90_000 });
}
const open = (target: Page, tabId: string) => target.evaluate((id) => (globalThis as W).screens.openTabById(id), tabId);
const viewer = (target: Page, testId: string) => target.getByTestId(testId);
const uclRow = (target: Page, id: string) => viewer(target, 'ucl-viewer').locator(`[data-doc="${id}"] [role=button]`);
const sidebarTab = (target: Page, root: string, name: string) => viewer(target, root).getByRole('tab', { name, exact: true });
const activeToc = (target: Page, root: string) =>
  viewer(target, root).getByTestId('doc-toc').locator('[aria-current=true]').innerText();

beforeAll(async () => {
  mkdirSync(SHOTS, { recursive: true });
  workspace = await openScreensWorkspace({ harness: 'documentation' });
  page = workspace.page;
}, 240_000);
afterAll(async () => {
  await workspace?.close();
});

describe('the rule viewer', () => {
  it('shares the selection with another window and keeps it over a reload', async () => {
    await goTo(page, 'fixture');
    await page.evaluate((id) => (globalThis as W).documentation.openUclViewer(id), DEVIS_017);
    await viewer(page, 'ucl-viewer').getByRole('heading', { name: 'Type', exact: true }).waitFor();
    expect(await uclRow(page, DEVIS_017).getAttribute('aria-current')).toBe('true');

    // A window of the same session without the viewer (its tab lives in the first window).
    const other = await page.context().newPage();
    await goTo(other, 'fixture');
    expect(await other.evaluate(() => (globalThis as W).documentation.selectedDocId())).toBe(DEVIS_017);

    await uclRow(page, DEVIS_100).click();
    await expect.poll(() => other.evaluate(() => (globalThis as W).documentation.selectedDocId())).toBe(DEVIS_100);
    await viewer(page, 'ucl-viewer').getByText(DEVIS_100, { exact: true }).waitFor();

    // Selected in the other window, as its rule links do: the viewer here follows.
    await other.evaluate((id) => (globalThis as W).documentation.select(id), DEVIS_017);
    await viewer(page, 'ucl-viewer').getByText(DEVIS_017, { exact: true }).waitFor();
    expect(await uclRow(page, DEVIS_017).getAttribute('aria-current')).toBe('true');
    expect(await uclRow(page, DEVIS_100).getAttribute('aria-current')).toBeNull();
    await page.screenshot({ path: `${SHOTS}/ucl-shared.png` });

    await goTo(page, 'fixture');
    await open(page, 'ucl-viewer');
    await viewer(page, 'ucl-viewer').getByText(DEVIS_017, { exact: true }).waitFor();
    expect(await uclRow(page, DEVIS_017).getAttribute('aria-current')).toBe('true');
    expect(await other.evaluate(() => (globalThis as W).documentation.selectedDocId())).toBe(DEVIS_017);
    await other.close();
  });

  it('says a remembered document is gone, and highlights nothing', async () => {
    await page.evaluate(() => localStorage.setItem('vorlane2-ucl-viewer-doc', 'UCL_OLD_001_Removed'));
    await goTo(page, 'fixture');
    await open(page, 'ucl-viewer');
    await viewer(page, 'ucl-viewer').getByText('Use Case introuvable : UCL_OLD_001_Removed', { exact: true }).waitFor();
    expect(await viewer(page, 'ucl-viewer').locator('[aria-current=true]').count()).toBe(0);
    expect(await viewer(page, 'ucl-viewer').locator('[data-type] > [aria-expanded=true]').count()).toBe(0);
  });

  it('opens every remaining type and module while searching', async () => {
    await viewer(page, 'ucl-viewer').getByPlaceholder('Rechercher un Use Case...').fill('contrat collectif');
    const tree = viewer(page, 'ucl-viewer').getByTestId('ucl-tree');
    await expect.poll(() => tree.locator('[data-type]').evaluateAll((n) => n.map((x) => x.getAttribute('data-type')))).toEqual(['PROGRESS', 'UCL', 'UCA']);
    const rows = await tree.locator('[aria-expanded]').evaluateAll((n) => n.map((x) => x.getAttribute('aria-expanded')));
    expect(rows).toEqual(['true', 'true', 'true', 'true', 'true', 'true']);
    expect(await tree.locator('[data-doc]').evaluateAll((n) => n.map((x) => x.getAttribute('data-doc')))).toEqual([
      'PROGRESS_FRONT_contrat_collectif',
      'UCL_CONTRAT_COLLECTIF_001_CollectiveContractDefaults',
      'UCL_CONTRAT_COLLECTIF_002_CollectiveContractEndDateComputation',
      'UCA_CONTRAT_COLLECTIF_010_CollectiveContractBilling',
    ]);
    await page.screenshot({ path: `${SHOTS}/ucl-search.png` });
    await viewer(page, 'ucl-viewer').getByPlaceholder('Rechercher un Use Case...').fill('zzz');
    await tree.getByText('Aucun Use Case ne correspond.', { exact: true }).waitFor();
  });

  it('goes back to the top, on the first section, when the document changes', async () => {
    await page.setViewportSize({ width: 1500, height: 420 });
    try {
      await page.evaluate((id) => (globalThis as W).documentation.openUclViewer(id), DEVIS_017);
      await viewer(page, 'ucl-viewer').getByPlaceholder('Rechercher un Use Case...').fill('devis');
      const column = viewer(page, 'ucl-viewer').getByTestId('doc-column');
      await column.getByRole('heading', { name: 'Notes', exact: true }).waitFor();
      await sidebarTab(page, 'ucl-viewer', 'Sommaire').click();
      expect(await activeToc(page, 'ucl-viewer')).toBe('Type');
      await column.evaluate((el) => el.scrollTo({ top: el.scrollHeight }));
      await expect.poll(() => activeToc(page, 'ucl-viewer')).not.toBe('Type');
      expect(await column.evaluate((el) => el.scrollTop)).toBeGreaterThan(0);

      await sidebarTab(page, 'ucl-viewer', 'Documents').click();
      await uclRow(page, DEVIS_100).click();
      await column.getByRole('heading', { name: 'Sorties', exact: true }).waitFor();
      expect(await column.evaluate((el) => el.scrollTop)).toBe(0);
      await sidebarTab(page, 'ucl-viewer', 'Sommaire').click();
      expect(await activeToc(page, 'ucl-viewer')).toBe('Description');
    } finally {
      await page.setViewportSize({ width: 1500, height: 900 });
    }
  });
});

describe('the user guide and the release notes', () => {
  it('opens the guide on the first current page, its folder alone open, and marks obsolete pages', async () => {
    await open(page, 'documentation');
    const guide = viewer(page, 'documentation-viewer');
    await guide.getByTestId('doc-column').getByRole('heading', { name: 'Introduction', exact: true }).waitFor();
    const folders = await guide.locator('[data-folder] > [aria-expanded]').evaluateAll((n) =>
      n.map((x) => [x.parentElement!.getAttribute('data-folder'), x.getAttribute('aria-expanded')]),
    );
    expect(folders.filter(([, open]) => open === 'true')).toEqual([['64 - Comprendre Vorlane2', 'true']]);
    expect(folders.map(([f]) => f)).toEqual(['61 - Article', '62 - Client', '63 - Devis', '64 - Comprendre Vorlane2', '65 - Appel', '90 - Bon de livraison', '90 - Destinataire de dechets']);
    expect(await guide.locator('header').getByTestId('obsolete-badge').count()).toBe(0);
    await page.screenshot({ path: `${SHOTS}/guide-default.png` });

    await guide.locator('[data-folder="62 - Client"] > [aria-expanded]').click();
    await guide.locator('[data-doc="62 - Client/01-creer-un-client"] [role=button]').click();
    await guide.locator('header').getByText('Obsolète', { exact: true }).waitFor();
    expect(await guide.locator('[data-doc="62 - Client/01-creer-un-client"]').getByText('Obsolète').count()).toBe(1);
    await page.screenshot({ path: `${SHOTS}/guide-obsolete.png` });
  });

  it('opens the notes on the newest version and lists the versions with their periods', async () => {
    await open(page, 'patch-notes');
    const notes = viewer(page, 'patch-notes-viewer');
    await notes.getByTestId('doc-column').getByRole('heading', { name: 'Notes de Vorlane2 v2026.10.1' }).waitFor();
    await sidebarTab(page, 'patch-notes-viewer', 'Versions').click();
    const rows = await notes.locator('[data-version]').evaluateAll((n) =>
      n.map((x) => [x.querySelector('span.truncate')!.textContent, x.querySelector('[data-testid=version-period]')?.textContent ?? null]),
    );
    expect(rows).toEqual([
      ['v2026.10.1', null],
      ['v2026.9.6', '2026-09-10 → 2026-09-18'],
      ['v2026.4.1', '2026-03-19 → 2026-03-27'],
    ]);
    expect(await notes.locator('[data-version="2026.10.1"] [role=button]').getAttribute('aria-current')).toBe('true');
    await notes.locator('[data-version="2026.4.1"] [role=button]').click();
    await notes.locator('.pn-section-head').first().waitFor();
    expect(await notes.locator('.pn-badge').allInnerTexts()).toEqual(['NOUVEAU', 'AMÉLIORATION']);
    expect(await notes.locator('blockquote.callout-warning').count()).toBe(1);
    await notes.getByText('Période couverte : 2026-03-19 → 2026-03-27').waitFor();
    await sidebarTab(page, 'patch-notes-viewer', 'Sommaire').click();
    expect(await notes.getByTestId('doc-toc').locator('[data-variant]').evaluateAll((n) => n.map((x) => x.getAttribute('data-variant')))).toEqual(['new', 'improve']);
    await page.screenshot({ path: `${SHOTS}/notes.png` });
  });
});

describe('an empty library', () => {
  it('shows each viewer\'s empty text; only the rule viewer keeps its panel', async () => {
    await goTo(page, 'empty');
    await open(page, 'ucl-viewer');
    const empty = 'Documentation non disponible — initialise le submodule : git submodule update --init';
    await viewer(page, 'ucl-viewer').getByTestId('doc-empty').getByText(empty, { exact: true }).waitFor();
    await viewer(page, 'ucl-viewer').getByText('Aucun Use Case ne correspond.', { exact: true }).waitFor();
    await open(page, 'documentation');
    await viewer(page, 'documentation-viewer').getByTestId('doc-empty').getByText(empty, { exact: true }).waitFor();
    expect(await viewer(page, 'documentation-viewer').locator('[data-sidebar]').count()).toBe(0);
    await open(page, 'patch-notes');
    await viewer(page, 'patch-notes-viewer').getByText('Aucune note de version disponible pour le moment.', { exact: true }).waitFor();
    expect(await viewer(page, 'patch-notes-viewer').locator('[data-sidebar]').count()).toBe(0);
    await page.screenshot({ path: `${SHOTS}/notes-empty.png` });
  });
});

describe('the generated documents', () => {
  it('shows a rule and a tool of the core in the rule viewer', async () => {
    await goTo(page, 'built');
    const rule = 'UCL_CONTRAT_COLLECTIF_002_CollectiveContractEndDateComputation';
    await page.evaluate((id) => (globalThis as W).documentation.openUclViewer(id), rule);
    const column = viewer(page, 'ucl-viewer').getByTestId('doc-column');
    await column.getByRole('heading', { name: 'Déclencheurs', exact: true }).waitFor();
    expect(await column.locator('.pn-hero h1').innerText()).toBe(`${rule} : 002 Collective Contract End Date Computation`);
    await page.screenshot({ path: `${SHOTS}/generated-rule.png` });

    const tool = await page.evaluate(() => (globalThis as W).documentation.resolveUclDocId('UCA_OUTIL_026'));
    expect(tool).toBe('UCA_OUTIL_026_compositeArticlePricesRefresh');
    await page.evaluate((id) => (globalThis as W).documentation.openUclViewer(id), tool!);
    await column.getByRole('heading', { name: 'Paramètres', exact: true }).waitFor();
    await page.screenshot({ path: `${SHOTS}/generated-tool.png` });
    expect(workspace.pageErrors).toEqual([]);
  });
});
