// The navigation board in Debian's Chromium against the devserver: the pinned home tab, opening
// modules, drag and drop in configuration mode, the search, the one debounced save, a second
// window redrawn from the synchronised record, the count tiles, and bad stored layouts. Set
// VORLANE_SCREENS_DIR to also save screenshots of the board in three languages and two themes.
import { randomBytes } from 'node:crypto';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { type Browser, type BrowserContext, type Locator, type Page, type Request } from 'playwright-core';
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import type { FilterGroup } from '../src/core/coreTypes';
import type { NavigationBoardLayout } from '../src/modules/userConfig/state/NavigationBoardLayout';
import { pagesFromVite } from './support/pages';
import { type ReusedPage, reusedPage } from './support/reusedPage';
import { waitForStill } from './support/still';
import { signInThroughServer, storeSession } from './support/storedSession.mjs';
import { startWorkspaceServers, type WorkspaceServers } from './support/workspaceServers';

declare global {
  interface Window {
    board: {
      openTabById(id: string): boolean;
      openTransferredTab(tab: { id: string }): void;
      tabIds(): string[];
      activeTabId(): string | null;
      closeTab(id: string): void;
      setActiveTab(id: string): void;
      layout(): NavigationBoardLayout;
      storeLayoutText(text: string): void;
      resetLayout(): Promise<void>;
      count(store: string, filterTree: FilterGroup): Promise<number>;
    };
  }
}

// Every test starts a signed-in run and drives a whole page; a loaded machine needs more than the default.
vi.setConfig({ testTimeout: 150_000 });

const webDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const password = randomBytes(12).toString('hex');
const adminToken = randomBytes(24).toString('hex');

let servers: WorkspaceServers;
let browser: Browser;
let origin: string;
let roots: { businessApiUrl: string; authApiUrl: string };
// Each run's first window is a new document on empty storage in the page the test before
// used; a run's second window is a new page beside it.
let pages: ReusedPage;
let windows = 0;
let firstWindowErrors: string[] = [];
const pageErrors: string[] = [];

interface LoggedRequest {
  method: string;
  path: string;
  status: number;
  body: string;
}

async function requestLog(): Promise<LoggedRequest[]> {
  const r = await fetch(`${roots.businessApiUrl}_devserver/requests`, { headers: { Authorization: `Bearer ${adminToken}` } });
  return (await r.json()) as LoggedRequest[];
}

async function clearRequestLog(): Promise<void> {
  await fetch(`${roots.businessApiUrl}_devserver/requests`, { method: 'DELETE', headers: { Authorization: `Bearer ${adminToken}` } });
}

beforeAll(async () => {
  servers = await startWorkspaceServers({ password, adminToken, vite: { cacheDir: path.join(webDir, 'node_modules/.vite-board-e2e'), optimizeDeps: { entries: ['e2e/harness/board.html'] } } });
  ({ origin, browser } = servers);
  roots = { businessApiUrl: servers.businessRoot, authApiUrl: servers.authRoot };
  pages = reusedPage(browser, { viewport: { width: 1600, height: 900 } });
  // With the pages from Vite's dev server, the first load makes Vite transform the whole page;
  // on a busy machine that alone can take longer than a test's wait, so it is done once here.
  // The run's built pages need no such load.
  if (!pagesFromVite()) return;
  const warm = await browser.newPage();
  await warm.addInitScript((r) => {
    (window as unknown as { __VORLANE_SERVICE_ROOTS__: unknown }).__VORLANE_SERVICE_ROOTS__ = r;
  }, roots);
  await warm.goto(`${origin}/e2e/harness/board.html`, { timeout: 150_000 });
  await warm.getByTestId('credentials').waitFor({ timeout: 150_000 });
  await warm.close();
}, 180_000);

afterAll(async () => {
  await pages?.close();
  await servers?.close();
});

afterEach(async () => {
  await pages.release();
  windows = 0;
  expect([...firstWindowErrors.splice(0), ...pageErrors.splice(0)]).toEqual([]);
});

/**
 * A run of the application on the storage of a fresh browser profile, signed in as
 * claire.martin as a sign-in through the page leaves it (the session in the origin's storage)
 * unless `signedIn` is false. No check here is about the sign-in itself, which the session's own file drives through the page.
 */
async function newRun(storage?: Record<string, string>, signedIn = true): Promise<BrowserContext> {
  const context = await pages.context();
  context.setDefaultTimeout(45_000);
  const seeding = await context.addInitScript(
    ([r, seed]) => {
      (window as unknown as { __VORLANE_SERVICE_ROOTS__: unknown }).__VORLANE_SERVICE_ROOTS__ = r;
      if (seed && !sessionStorage.getItem('seeded')) {
        sessionStorage.setItem('seeded', '1');
        for (const [k, v] of Object.entries(seed)) localStorage.setItem(k, v);
      }
    },
    [roots, storage ?? { 'vorlane-language': 'fr' }] as const,
  );
  pages.own(seeding);
  if (!signedIn) return context;
  pages.own(await storeSession(context, origin, await signInThroughServer(roots.authApiUrl, 'claire.martin', password)));
  return context;
}

/** Signs in through the page's credentials form. */
async function signInThroughPage(page: Page): Promise<void> {
  await page.getByTestId('credentials').waitFor();
  await page.locator('input[type=password]').fill(password);
  await page.locator('input').first().fill('claire.martin');
  await page.keyboard.press('Enter');
}

async function openWindow(context: BrowserContext): Promise<Page> {
  const url = `${origin}/e2e/harness/board.html`;
  if (windows++ === 0) {
    const { page, errors } = await pages.open(url);
    firstWindowErrors = errors;
    return page;
  }
  const page = await context.newPage();
  page.on('pageerror', (e) => pageErrors.push(e.message));
  await page.goto(url);
  return page;
}

/** The workspace of a window of a signed-in run, its board back to the default layout. */
async function boardReady(page: Page): Promise<void> {
  await page.getByTestId('workspace').waitFor();
  await page.getByTestId('tab-navigation-board').waitFor();
  // The server keeps the user's layout from one test to the next: each starts from the default.
  await page.evaluate(() => window.board.resetLayout());
  await page.locator('[data-module="clients"]').waitFor();
}

const board = (page: Page) => page.locator('[data-tab-content="navigation-board"]');
const moduleOn = (page: Page, tabId: string) => board(page).locator(`[data-module="${tabId}"]`);

/** Presses an item, moves in steps past the drag threshold and releases over the target point. */
async function dragTo(page: Page, item: Locator, to: { x: number; y: number }): Promise<void> {
  const from = (await item.boundingBox())!;
  await page.mouse.move(from.x + from.width / 2, from.y + from.height / 2);
  await page.mouse.down();
  await page.mouse.move(from.x + from.width / 2 + 10, from.y + from.height / 2 + 10, { steps: 3 });
  await page.mouse.move(to.x, to.y, { steps: 8 });
  await page.mouse.up();
}

/** The window point where the ghost, grabbed at the item's centre, has its top-left corner on a cell. */
async function cellPoint(page: Page, item: Locator, col: number, row: number): Promise<{ x: number; y: number }> {
  const grid = (await board(page).getByTestId('board-grid').boundingBox())!;
  const box = (await item.boundingBox())!;
  const cell = await item.evaluate((e) => {
    const parent = e.parentElement!;
    return { w: parent.offsetWidth, h: parent.offsetHeight };
  });
  return { x: grid.x + col * (cell.w + 8) + box.width / 2, y: grid.y + row * (cell.h + 8) + box.height / 2 };
}

const layoutOf = (page: Page) => page.evaluate(() => window.board.layout());

describe('home tab and opening modules', () => {
  it('the board is the pinned first tab, cannot be closed, and shows every module of the first page', async () => {
    const page = await openWindow(await newRun());
    await boardReady(page);
    expect(await page.evaluate(() => window.board.tabIds())).toEqual(['navigation-board']);
    await page.evaluate(() => window.board.closeTab('navigation-board'));
    expect(await page.evaluate(() => window.board.tabIds())).toEqual(['navigation-board']);
    // 63 modules less the four hidden ones and the boxed ones on the default page.
    expect(await board(page).locator('[data-box]').count()).toBe(8);
    expect(await board(page).locator('[data-module]').count()).toBe(37);
    await board(page).getByText('Tableau de navigation').waitFor();
  });

  it('a click on "Clients" opens the tab "clients"; a middle click opens "Devis" without activating it', async () => {
    const page = await openWindow(await newRun());
    await boardReady(page);
    await moduleOn(page, 'clients').click();
    await expect.poll(() => page.evaluate(() => window.board.activeTabId())).toBe('clients');
    await page.getByTestId('tab-clients').waitFor();
    await page.evaluate(() => window.board.setActiveTab('navigation-board'));
    await moduleOn(page, 'quotations').click({ button: 'middle' });
    await expect.poll(async () => (await page.evaluate(() => window.board.tabIds())).sort()).toEqual(['clients', 'navigation-board', 'quotations']);
    expect(await page.evaluate(() => window.board.activeTabId())).toBe('navigation-board');
    // A second click on an open module activates its tab instead of opening another.
    await moduleOn(page, 'clients').click();
    await expect.poll(() => page.evaluate(() => window.board.activeTabId())).toBe('clients');
    expect(await page.evaluate(() => window.board.tabIds())).toHaveLength(3);
  });

  it('search "facture" dims the other modules and Enter opens the first match', async () => {
    const page = await openWindow(await newRun());
    await boardReady(page);
    const search = board(page).getByTestId('board-search');
    await expect.poll(() => search.evaluate((e) => e === document.activeElement)).toBe(true);
    await search.fill('facture');
    expect(await moduleOn(page, 'invoices').getAttribute('data-dimmed')).toBeNull();
    expect(await moduleOn(page, 'supplierInvoices').getAttribute('data-dimmed')).toBeNull();
    expect(await moduleOn(page, 'clients').getAttribute('data-dimmed')).toBe('true');
    const opacity = (tabId: string) => moduleOn(page, tabId).evaluate((e) => getComputedStyle(e.parentElement!).opacity);
    expect(await opacity('clients')).toBe('0.2');
    expect(await opacity('invoices')).toBe('1');
    // Accents and case are folded: "FACTURÉ" finds the same modules.
    await search.fill('FACTURÉ');
    expect(await moduleOn(page, 'invoices').getAttribute('data-dimmed')).toBeNull();
    await search.press('Enter');
    await expect.poll(() => page.evaluate(() => window.board.activeTabId())).toBe('invoices');
    await page.evaluate(() => window.board.setActiveTab('navigation-board'));
    await search.press('Escape');
    expect(await search.inputValue()).toBe('');
    expect(await board(page).locator('[data-dimmed]').count()).toBe(0);
  });

  it('a box clicked after a search was typed and cleared opens its modules', async () => {
    const page = await openWindow(await newRun());
    await boardReady(page);
    const search = board(page).getByTestId('board-search');
    await search.fill('Tranches');
    await search.fill('');
    await board(page).locator('[data-box="default-planningParams"]').click();
    const popover = page.getByTestId('box-popover');
    await popover.waitFor();
    expect(await popover.locator('[data-module]').count()).toBe(2);
    expect(await page.getByText('Une erreur est survenue').count()).toBe(0);
  });
});

describe('configuration mode', () => {
  it('drags a module to a free cell and another into a box, and saves once a second after the last change', async () => {
    const page = await openWindow(await newRun());
    await boardReady(page);
    await board(page).getByTestId('mode-configuration').click();
    await clearRequestLog();
    const clients = moduleOn(page, 'clients');
    await dragTo(page, clients, await cellPoint(page, clients, 8, 6));
    await expect.poll(async () => (await layoutOf(page)).pages[0]!.icons.clients).toEqual({ col: 8, row: 6, bg: null });
    const sites = moduleOn(page, 'sites');
    const parc = board(page).locator('[data-box="default-parc"]');
    const target = (await parc.boundingBox())!;
    // The automatic placements became stored cells before the first change.
    expect((await layoutOf(page)).pages[0]!.icons.devices).toEqual({ col: 0, row: 2, bg: null });
    const saves = async () => (await requestLog()).filter((r) => r.path.toLowerCase().startsWith('/api/userconfig') && r.method !== 'GET' && !r.path.endsWith('/fetch'));
    await expect.poll(saves, { timeout: 5000 }).toHaveLength(1);
    await clearRequestLog();
    await dragTo(page, sites, { x: target.x + target.width / 2, y: target.y + target.height / 2 });
    await expect.poll(async () => (await layoutOf(page)).pages[0]!.boxes['default-parc']!.modules).toEqual(['deviceTypes', 'deviceCategorys', 'sites']);
    expect(await moduleOn(page, 'sites').count()).toBe(0);
    // Changes in a row: nothing reaches the server while they come, then exactly one save.
    await expect.poll(saves, { timeout: 5000 }).toHaveLength(1);
    await clearRequestLog();
    await board(page).getByTestId('board-settings').click();
    await page.getByTestId('icon-size-small').waitFor();
    // The saves as the browser sent them, each with its start on the browser's clock: a test
    // process slowed by other work looks late, and must not take a late look for an early save.
    const sent: Request[] = [];
    page.on('request', (r) => {
      if (/\/api\/userconfig/i.test(r.url()) && !r.url().endsWith('/fetch') && ['POST', 'PATCH'].includes(r.method())) sent.push(r);
    });
    const startedAt = async (r: Request) => {
      await r.response();
      return r.timing().startTime;
    };
    // Three changes inside one task, timed where they happen.
    const changedAt = await page.evaluate(() => {
      for (const size of ['small', 'large', 'normal']) document.querySelector<HTMLElement>(`[data-testid="icon-size-${size}"]`)!.click();
      return Date.now();
    });
    await expect.poll(saves, { timeout: 5000 }).toHaveLength(1);
    await expect.poll(() => sent.length).toBe(1);
    // Nothing went out while the changes came: the first save left a second after the last
    // (the clock read right after it lags it by a moment).
    expect((await startedAt(sent[0]!)) - changedAt).toBeGreaterThanOrEqual(990);
    expect((await saves())[0]!.body).toContain('iconSize');
    // One more change, saved a second later on its own: no second save of the first three
    // came in between.
    const againAt = await page.evaluate(() => {
      document.querySelector<HTMLElement>('[data-testid="icon-size-small"]')!.click();
      return Date.now();
    });
    await expect.poll(() => sent.length, { timeout: 5000 }).toBe(2);
    expect((await startedAt(sent[1]!)) - againAt).toBeGreaterThanOrEqual(990);
    await expect.poll(saves).toHaveLength(2);
    expect((await saves()).map((r) => /"iconSize\\?"\s*:\s*\\?"(\w+)/.exec(r.body)?.[1])[1]).toBe('small');
  });

  it('colours, removes and restores items; pages stop at three and the last one cannot be deleted', async () => {
    const page = await openWindow(await newRun());
    await boardReady(page);
    await board(page).getByTestId('mode-configuration').click();
    await moduleOn(page, 'clients').click();
    await moduleOn(page, 'sites').click();
    expect(await board(page).getByTestId('selected-mark').count()).toBe(2);
    await board(page).getByTestId('board-colors').click();
    await page.getByTestId('board-color-menu').locator('[data-color="success"]').click();
    await expect.poll(async () => (await layoutOf(page)).pages[0]!.icons.sites?.bg).toBe('success');
    expect(await moduleOn(page, 'clients').getByTestId('color-bar').count()).toBe(1);
    await page.keyboard.press('Escape');
    await board(page).getByTestId('board-remove').click();
    await expect.poll(async () => (await layoutOf(page)).pages[0]!.hiddenIcons).toEqual(expect.arrayContaining(['clients', 'sites']));
    expect(await moduleOn(page, 'clients').count()).toBe(0);
    // The catalogue lists them; dragging one back onto the grid shows it again.
    await board(page).getByTestId('toggle-toolbox').click();
    const toolbox = page.getByTestId('board-toolbox');
    const fromToolbox = toolbox.locator('[data-module="clients"]');
    const grid = (await board(page).getByTestId('board-grid').boundingBox())!;
    await dragTo(page, fromToolbox, { x: grid.x + 60, y: grid.y + 700 });
    await board(page).getByTestId('board-grid').locator('[data-module="clients"]').waitFor();
    expect((await layoutOf(page)).pages[0]!.hiddenIcons).not.toContain('clients');

    await board(page).getByTestId('board-settings').click();
    const menu = page.getByTestId('board-settings-menu');
    await menu.getByTestId('add-page').click();
    await expect.poll(async () => (await layoutOf(page)).pages.length).toBe(3);
    expect((await layoutOf(page)).activePage).toBe(2);
    expect(await menu.getByTestId('add-page').isDisabled()).toBe(true);
    for (const n of [3, 2]) {
      if (!(await menu.isVisible())) await board(page).getByTestId('board-settings').click();
      await menu.getByTestId(`delete-page-${n}`).click();
      await page.getByRole('button', { name: 'Supprimer', exact: true }).click();
      await expect.poll(async () => (await layoutOf(page)).pages.length).toBe(n - 1);
    }
    await board(page).getByTestId('board-settings').click();
    expect(await menu.getByTestId('delete-page-1').isDisabled()).toBe(true);
  });
});

describe('bad stored layouts', () => {
  it.each([
    { name: 'text that is not JSON', text: '{pages: nope' },
    { name: 'a layout that fails the schema', text: JSON.stringify({ pages: [{ icons: { clients: { col: 'a', row: 0 } } }] }) },
  ])('$name draws the whole default', async ({ text }) => {
    const page = await openWindow(await newRun());
    await boardReady(page);
    await page.evaluate((t) => window.board.storeLayoutText(t), text);
    await expect.poll(() => board(page).locator('[data-module]').count()).toBe(37);
    expect((await layoutOf(page)).pages).toHaveLength(2);
  });

  it('an active page beyond the pages shows the last one; a colour "#12345" draws nothing while the rest stands', async () => {
    const page = await openWindow(await newRun());
    await boardReady(page);
    await page.evaluate(() => {
      const layout = structuredClone(window.board.layout());
      layout.activePage = 7;
      layout.pages[0]!.icons.clients = { col: 0, row: 0, bg: '#12345' };
      layout.pages[0]!.icons.sites = { col: 1, row: 0, bg: '#12ab45' };
      window.board.storeLayoutText(JSON.stringify(layout));
    });
    await board(page).getByTestId('board-page-2').and(page.locator('.btn-active')).waitFor();
    await board(page).locator('[data-tile="annualRevenue"]').waitFor();
    await board(page).getByTestId('board-page-1').click();
    await moduleOn(page, 'clients').waitFor();
    expect(await moduleOn(page, 'clients').getByTestId('color-bar').count()).toBe(0);
    expect(await moduleOn(page, 'sites').getByTestId('color-bar').count()).toBe(1);
    expect(await moduleOn(page, 'sites').locator('..').getAttribute('data-col')).toBe('1');
  });
});

describe('windows and tiles', () => {
  it('a second window redraws its board from the synchronised record', async () => {
    const run = await newRun();
    const main = await openWindow(run);
    await boardReady(main);
    const second = await openWindow(run);
    await second.getByTestId('workspace').waitFor();
    await second.evaluate(() => window.board.openTransferredTab({ id: 'navigation-board' }));
    await moduleOn(second, 'clients').waitFor();
    await main.getByTestId('mode-configuration').click();
    await moduleOn(main, 'clients').click();
    await main.getByTestId('board-remove').click();
    await expect.poll(() => moduleOn(second, 'clients').count(), { timeout: 10_000 }).toBe(0);
  });

  it('a count tile shows the server count with French grouping, and "—" when its query fails', async () => {
    const run = await newRun();
    const page = await openWindow(run);
    await boardReady(page);
    // Enough calls to process for the grouping to show.
    const created = await page.evaluate(async (root) => {
      const token = (JSON.parse(localStorage.getItem('vorlane_auth') ?? 'null') as { token?: string } | null)?.token;
      const body = Array.from({ length: 1234 }, (_, i) => ({ Processed: false, Object: `Appel ${i}` }));
      const r = await fetch(`${root}call`, { method: 'POST', headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${token}` }, body: JSON.stringify(body) });
      return r.status;
    }, roots.businessApiUrl);
    expect(created).toBe(200);
    const count = await page.evaluate(() =>
      window.board.count('call', { Operator: 'AND', Conditions: [{ Rule: { Processed: 'false' } }] } as FilterGroup),
    );
    expect(count).toBeGreaterThanOrEqual(1234);
    await board(page).getByTestId('board-page-2').click();
    const tile = board(page).getByTestId('tile-callsToProcess').getByTestId('tile-value');
    await expect.poll(() => tile.textContent()).toBe(new Intl.NumberFormat('fr-FR').format(count));
    expect(await tile.textContent()).toMatch(/^\d[\u202f\u00a0 ]\d{3}$/);

    await run.route('**/api/call/fetch', (route) => route.fulfill({ status: 500, contentType: 'application/json', body: '{"Message":"Panne"}' }));
    await board(page).getByTestId('board-page-1').click();
    await board(page).getByTestId('board-page-2').click();
    await expect.poll(() => tile.textContent()).toBe('—');
    // The other tiles still load.
    await expect.poll(() => board(page).getByTestId('tile-invoicesToTransfer').getByTestId('tile-value').textContent()).toMatch(/^\d+$/);
  });
});

const screensDir = process.env.VORLANE_SCREENS_DIR;
describe.skipIf(!screensDir)('screenshots of the board', () => {
  it.each([
    { language: 'fr', theme: 'vorlane-light' },
    { language: 'en', theme: 'vorlane-light' },
    { language: 'es', theme: 'vorlane-light' },
    { language: 'fr', theme: 'vorlane-dark' },
    { language: 'en', theme: 'vorlane-dark' },
    { language: 'es', theme: 'vorlane-dark' },
  ])('$language in $theme', async ({ language, theme }) => {
    mkdirSync(screensDir!, { recursive: true });
    // Signed in through the page: a session restored at the start draws the board in the
    // light theme whatever the stored theme (seen, not yet explained), so these pictures keep
    // the sign-in they were taken with.
    const page = await openWindow(await newRun({ 'vorlane-language': language, theme }, false));
    await signInThroughPage(page);
    await boardReady(page);
    await waitForStill(page);
    await page.screenshot({ path: path.join(screensDir!, `board-${language}-${theme}-modules.png`) });
    await board(page).getByTestId('board-page-2').click();
    await expect.poll(() => board(page).locator('[data-testid="tile-value"]:text("…")').count(), { timeout: 10_000 }).toBe(0);
    await waitForStill(page);
    await page.screenshot({ path: path.join(screensDir!, `board-${language}-${theme}-dashboard.png`) });
    await board(page).getByTestId('mode-configuration').click();
    await board(page).getByTestId('board-page-1').click();
    await board(page).getByTestId('toggle-toolbox').click();
    await moduleOn(page, 'clients').click();
    await waitForStill(page);
    await page.screenshot({ path: path.join(screensDir!, `board-${language}-${theme}-configuration.png`) });
  });
});
