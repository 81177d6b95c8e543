// The action log and the relation graph in Debian's Chromium against the devserver: an edit on
// a quotation appears in another window's log with the rules that followed it; a rule name
// opens its document in the rule viewer once; the filter bar's "Rule" keeps the cascades that
// ran it and "Heure" sorts the roots; "Vider le journal" empties every window; the
// graph's zoom stays within its bounds, a long child list keeps its parent pinned, and a
// cascade card explains its save.
import { mkdirSync } from 'node:fs';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { openScreensWorkspace, type ScreensWindow as W, type ScreensWorkspace } from './support/screensWorkspace';

const SHOTS = '/tmp/shots-devpages';
let workspace: ScreensWorkspace;
let main: Page;
let other: Page;
let quotation: string;

async function openHarness(search: string): Promise<Page> {
  const page = await main.context().newPage();
  await page.goto(`${workspace.servers.origin}/e2e/harness/screens.html${search}`);
  await page.waitForFunction(() => (globalThis as W).screens?.sessionReady(), undefined, { timeout: 90_000 });
  return page;
}
// The quotation made here has no site client: its save is refused with a message box, which
// says so and is closed before going on.
async function closeMessageBoxes(page: Page): Promise<void> {
  const ok = page.getByRole('button', { name: 'OK', exact: true });
  while (await ok.first().isVisible().catch(() => false)) await ok.first().click();
}
// A root is a row of the shared table; its cascade cell names it.
const logRoots = (page: Page) => page.locator('[data-testid=action-log] tbody tr:has([data-log-root])');
const rootIds = (page: Page) => page.locator('[data-testid=action-log] [data-log-root]').evaluateAll((nodes) => nodes.map((n) => n.getAttribute('data-log-root')));

beforeAll(async () => {
  mkdirSync(SHOTS, { recursive: true });
  workspace = await openScreensWorkspace({ user: 'admin' });
  main = workspace.page;
  quotation = await workspace.create('quotation', { QuotationNumber: 'D-LOG-1', TotalAmountIncludingTax: 1200, DepositPercentage: 0, Date: '2026-03-05T00:00:00' });
  other = await openHarness('?detached=1');
}, 240_000);
afterAll(async () => {
  await workspace?.close();
});

describe('the action log', () => {
  it('shows an edit made in another window with its cascade; a rule name opens its document once', async () => {
    await main.evaluate((id) => (globalThis as W).screens.openSheet('quotation', id), quotation);
    await main.waitForFunction((id) => (globalThis as W).screens.record('quotation', id) !== null, quotation);
    await other.bringToFront();
    await other.evaluate(() => (globalThis as W).screens.openTabById('logs'));
    await other.getByTestId('action-log').waitFor({ timeout: 120_000 });

    await main.evaluate((id) => (globalThis as W).screens.update('quotation', id, { DepositPercentage: 30 }), quotation);
    const root = logRoots(other).filter({ hasText: 'Modification' }).first();
    await root.waitFor({ timeout: 60_000 });
    const cascade = await root.getByTestId('log-cascade').innerText();
    expect(cascade).toContain('👤 ');
    expect(cascade).toMatch(/30/);
    expect(cascade).toContain('├─ 🤖 ');
    expect(cascade).toContain('UCL_DEVIS_004_QuotationDepositAndRetentionCalc');
    expect(cascade).toMatch(/→ 360/);
    await other.screenshot({ path: `${SHOTS}/action-log.png` });
    await other.bringToFront();

    const link = root.locator('[data-rule-link=UCL_DEVIS_004_QuotationDepositAndRetentionCalc]').first();
    await link.click();
    await other.waitForFunction(() => (globalThis as W).screens.activeTabId() === 'ucl-viewer');
    await other.evaluate(() => (globalThis as W).screens.openTabById('logs'));
    await link.click();
    await other.waitForFunction(() => (globalThis as W).screens.activeTabId() === 'ucl-viewer');
    const tabs = await other.evaluate(() => (globalThis as W).screens.tabs().map((t) => t.id));
    expect(tabs.filter((t) => t === 'ucl-viewer')).toHaveLength(1);
  }, 300_000);

  it('hangs what the creation rules do under the creation itself', async () => {
    // An article's creation rules give it its type and rates: their entries come after the
    // creation and hang under it, not under whatever was logged before.
    await closeMessageBoxes(main);
    await other.bringToFront();
    await other.evaluate(() => (globalThis as W).screens.openTabById('logs'));
    await other.getByTestId('action-log').waitFor({ timeout: 120_000 });
    await other.evaluate(() => (globalThis as W).screens.createLocal('article', { Label: 'Article du journal' }));
    const root = logRoots(other).first();
    await expect.poll(() => root.innerText()).toContain('Création');
    await expect.poll(() => root.getByTestId('log-cascade').innerText()).toContain('├─ 🤖 ');
    expect(await root.innerText()).toContain('Article du journal');
  }, 240_000);

  it('keeps with the filter bar\'s "Rule" the roots whose cascade ran it, and sorts the roots on "Heure"', async () => {
    await closeMessageBoxes(main);
    await other.bringToFront();
    await other.evaluate(() => (globalThis as W).screens.openTabById('logs'));
    const log = other.getByTestId('action-log');
    await log.waitFor({ timeout: 120_000 });
    await expect.poll(() => logRoots(other).count()).toBeGreaterThan(1);
    const newestFirst = await rootIds(other);
    expect(newestFirst.length).toBeLessThan(50);

    const rule = 'UCL_DEVIS_004_QuotationDepositAndRetentionCalc';
    await log.locator('[data-filter-builder] input').click();
    await other.locator('[data-filter-step=field] button', { hasText: 'Rule' }).click();
    await other.locator('[data-filter-step=value] button', { hasText: rule }).click();
    await expect.poll(() => logRoots(other).count()).toBeLessThan(newestFirst.length);
    const kept = await log.getByTestId('log-cascade').allInnerTexts();
    expect(kept.length).toBeGreaterThan(0);
    for (const cascade of kept) expect(cascade).toContain(rule);
    await other.screenshot({ path: `${SHOTS}/action-log-filtered.png` });
    await log.getByRole('button', { name: 'Effacer tous les filtres' }).click();
    await expect.poll(() => rootIds(other)).toEqual(newestFirst);

    await log.locator('thead th[data-column-key=timeLabel] [data-column-options]').click();
    await other.locator('[data-column-menu=timeLabel] [data-sort-entry=ASC]').click();
    await expect.poll(() => rootIds(other)).toEqual([...newestFirst].reverse());
    await other.screenshot({ path: `${SHOTS}/action-log-sorted.png` });
    await log.locator('thead th[data-column-key=timeLabel] [data-column-options]').click();
    await other.locator('[data-column-menu=timeLabel] [data-sort-entry=none]').click();
    await expect.poll(() => rootIds(other)).toEqual(newestFirst);
  }, 240_000);

  it('"Vider le journal" empties the log of every window', async () => {
    // A tab lives in one window: the log page stays in the other window, where the first
    // check opened it, and this window's log is read from its store.
    await closeMessageBoxes(main);
    await other.bringToFront();
    await other.evaluate(() => (globalThis as W).screens.openTabById('logs'));
    await other.getByTestId('action-log').waitFor({ timeout: 120_000 });
    await expect.poll(() => logRoots(other).count()).toBeGreaterThan(0);
    await expect.poll(() => main.evaluate(() => (globalThis as W).screens.logEntryCount())).toBeGreaterThan(0);
    await other.getByRole('button', { name: 'Vider le journal' }).click();
    await expect.poll(() => logRoots(other).count()).toBe(0);
    await expect.poll(() => main.evaluate(() => (globalThis as W).screens.logEntryCount())).toBe(0);
  }, 240_000);
});

describe('the relation graph', () => {
  const zoom = () => main.getByTestId('rg-zoom').innerText();

  it('keeps Ctrl+wheel within 160 %, explains a cascade list and draws the agency graph', async () => {
    await main.evaluate(() => (globalThis as W).screens.openTabById('relation-graph'));
    await main.getByTestId('relation-graph').waitFor({ timeout: 120_000 });
    await closeMessageBoxes(main);
    await main.getByTestId('rg-store').selectOption('agency');
    const canvas = main.getByTestId('rg-canvas');
    await canvas.hover();
    await main.keyboard.down('Control');
    for (let i = 0; i < 8; i++) await main.mouse.wheel(0, -100);
    await expect.poll(zoom).toBe('160 %');
    await main.mouse.wheel(0, -100);
    expect(await zoom()).toBe('160 %');
    await main.keyboard.up('Control');
    await main.getByRole('button', { name: 'Réinitialiser le zoom' }).click();
    expect(await zoom()).toBe('100 %');
    await main.screenshot({ path: `${SHOTS}/relation-graph-agency.png` });

    // The agency's header lines are saved with it.
    await main.locator('[data-card="agency/agencyHeader"]:not([data-pinned])').click();
    expect(await main.getByTestId('rg-detail-title').innerText()).toMatch(/^Agence → /);
    expect(await main.getByTestId('rg-detail-text').innerText()).toContain('Sauvegardé tout seul avec Agence (ajout, modification, suppression).');
    // A list read with the default page size says it, and no card's text is cut or runs out of its card.
    expect(await main.getByTestId('rg-detail-text').innerText()).toContain('100 éléments par paquet');
    const card = main.locator('[data-card="agency/agencyHeader"]:not([data-pinned])');
    expect((await card.locator('[data-card-action] tspan').allTextContents()).join(' ')).toBe('sauvé et annulé en cascade avec le parent · 100 par page');
    const overflowing = await main.locator('[data-card]:not([data-pinned])').evaluateAll((cards) =>
      cards.flatMap((g) => {
        const box = g.querySelector('rect')!.getBoundingClientRect();
        return [...g.querySelectorAll('text')]
          .filter((t) => t.getBoundingClientRect().right > box.right - 2 || t.textContent!.includes('…'))
          .map((t) => `${g.getAttribute('data-card')}: ${t.textContent}`);
      }),
    );
    expect(overflowing).toEqual([]);
    await main.screenshot({ path: `${SHOTS}/relation-graph-detail.png` });
  }, 240_000);

  it('keeps a parent pinned at the top while its long list of children scrolls by', async () => {
    // The client's sheet loads many lists: the root card heads a long column of children.
    await main.getByTestId('rg-store').selectOption('client');
    const canvas = main.getByTestId('rg-canvas');
    const scrollable = await canvas.evaluate((c) => c.scrollHeight > c.clientHeight + 100);
    if (!scrollable) await main.setViewportSize({ width: 1500, height: 420 });
    await canvas.evaluate((c) => c.scrollTo({ top: 200 }));
    await expect.poll(() => main.locator('[data-card][data-pinned=true]').count()).toBeGreaterThan(0);
    const pinnedRoot = main.locator('[data-card="client"][data-pinned=true]');
    expect(await pinnedRoot.count()).toBe(1);
    // Pinned at the visible top: its card sits at the canvas's top edge.
    const [cardTop, canvasTop] = await Promise.all([pinnedRoot.evaluate((g) => g.getBoundingClientRect().top), canvas.evaluate((c) => c.getBoundingClientRect().top)]);
    expect(Math.abs(cardTop - canvasTop)).toBeLessThan(4);
    await main.screenshot({ path: `${SHOTS}/relation-graph-sticky.png` });
    await main.setViewportSize({ width: 1500, height: 900 });
  });
});
