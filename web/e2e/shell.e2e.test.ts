// The page shell in Debian's Chromium against the devserver: the harness page is the product's
// page (served by Vite) with the tabs store handed to the test. Start language, the theme
// across windows, the tab bar with more tabs than fit, the theme builder's files, a tab with
// no screen. Set VORLANE_SCREENS_DIR to also save screenshots of the signed-in workspace.
import { randomBytes } from 'node:crypto';
import { mkdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { type BrowserContext, type Page } from 'playwright-core';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { downloadedText } from './support/browser';
import { type ReusedPage, reusedPage } from './support/reusedPage';
import { signInThroughServer, storeSession } from './support/storedSession.mjs';
import { startWorkspaceServers, type WorkspaceServers } from './support/workspaceServers';

/** What the harness page hands to the test (e2e/harness/shell.tsx). */
declare global {
  interface Window {
    shell: {
      openTabById(id: string): boolean;
      openBrokenTab(id: string): void;
      tabIds(): string[];
      activeTabId(): string | null;
      closeTab(id: string): void;
      setActiveTab(id: string): void;
      markDirty(id: string): void;
      registryEntries(): Record<string, string>;
      addFavorite(tabId: string, label: string): void;
    };
  }
}

const password = randomBytes(12).toString('hex');

let servers: WorkspaceServers;
let origin: string;
let roots: { businessApiUrl: string; authApiUrl: string };
let pages: ReusedPage;
// The errors of the test's first window (the reused page's document) and of its other windows.
let firstWindowErrors: string[] = [];
const pageErrors: string[] = [];
let windows = 0;
const defaultViewport = { width: 1400, height: 860 };
// The viewport of the test's run, which each of its windows takes.
let runViewport = defaultViewport;

beforeAll(async () => {
  servers = await startWorkspaceServers({ password });
  origin = servers.origin;
  roots = { businessApiUrl: servers.businessRoot, authApiUrl: servers.authRoot };
  pages = reusedPage(servers.browser, { viewport: defaultViewport, acceptDownloads: true });
});

afterAll(async () => {
  await pages?.close();
  await servers?.close();
});

afterEach(async () => {
  await pages.release();
  windows = 0;
  expect([...firstWindowErrors.splice(0), ...pageErrors.splice(0)]).toEqual([]);
});

interface Start {
  languages?: string[];
  storage?: Record<string, string>;
  viewport?: { width: number; height: number };
  /**
   * Starts signed in as claire.martin, as a sign-in through the page leaves the origin's
   * storage: for the checks past the sign-in (the sign-in itself is driven through the page by
   * the session's own file).
   */
  signedIn?: boolean;
}

/**
 * A run of the application on the storage of a fresh browser profile (no cookie, local or
 * session storage; the windows of the test before are closed, with their locks and channels).
 */
async function newRun({ languages, storage, viewport, signedIn }: Start = {}): Promise<BrowserContext> {
  const context = await pages.context();
  context.setDefaultTimeout(20_000);
  runViewport = viewport ?? defaultViewport;
  const seeding = await context.addInitScript(
    ([r, langs, seed]) => {
      (window as unknown as { __VORLANE_SERVICE_ROOTS__: unknown }).__VORLANE_SERVICE_ROOTS__ = r;
      if (langs) Object.defineProperty(navigator, 'languages', { get: () => langs });
      if (seed && !sessionStorage.getItem('seeded')) {
        sessionStorage.setItem('seeded', '1');
        for (const [k, v] of Object.entries(seed)) localStorage.setItem(k, v);
      }
    },
    [roots, languages ?? null, storage ?? null] as const,
  );
  pages.own(seeding);
  if (signedIn) {
    pages.own(await storeSession(context, origin, await signInThroughServer(roots.authApiUrl, 'claire.martin', password)));
  }
  return context;
}

/** A window of the run: the reused page for its first, a new page of the context after that. */
async function openWindow(context: BrowserContext): Promise<Page> {
  const url = `${origin}/e2e/harness/shell.html`;
  if (windows++ === 0) {
    const { page, errors } = await pages.open(url, { viewport: runViewport });
    firstWindowErrors = errors;
    return page;
  }
  const page = await context.newPage();
  await page.setViewportSize(runViewport);
  page.on('pageerror', (e) => pageErrors.push(e.message));
  await page.goto(url);
  return page;
}

/** Signs in through the page's credentials form. */
async function signInThroughPage(page: Page): Promise<void> {
  await page.getByTestId('credentials').waitFor();
  await page.locator('input[type=password]').fill(password);
  await page.locator('input').first().fill('claire.martin');
  await page.keyboard.press('Enter');
}

/** The workspace of a window of a signed-in run, its board tab drawn. */
async function workspaceReady(page: Page): Promise<void> {
  await page.getByTestId('workspace').waitFor();
  await page.getByTestId('tab-navigation-board').waitFor();
}

const TWELVE = ['clients', 'sites', 'devices', 'contracts', 'quotations', 'invoices', 'deliveryNotes', 'articles', 'appointments', 'calls', 'anomalys', 'companys'];

describe('start language', () => {
  it.each([
    { languages: ['de-DE', 'en-US'], language: 'en', signIn: 'Sign in' },
    { languages: ['fr-CA', 'es'], language: 'es', signIn: 'Iniciar sesión' },
    { languages: [], language: 'fr', signIn: 'Se connecter' },
  ])('browser languages $languages start in $language, stored, and kept on reload', async ({ languages, language, signIn }) => {
    const page = await openWindow(await newRun({ languages }));
    await page.getByRole('button', { name: signIn }).waitFor();
    expect(await page.evaluate(() => localStorage.getItem('vorlane-language'))).toBe(language);
    await page.reload();
    await page.getByRole('button', { name: signIn }).waitFor();
  });

  it('a choice made in the language menu is stored and survives a reload', async () => {
    const page = await openWindow(await newRun({ languages: ['fr-FR'] }));
    await page.getByTestId('language-switcher').click();
    await page.locator('[data-language-choice="es"]').click();
    await page.getByRole('button', { name: 'Iniciar sesión' }).waitFor();
    expect(await page.evaluate(() => localStorage.getItem('vorlane-language'))).toBe('es');
    await page.reload();
    await page.getByRole('button', { name: 'Iniciar sesión' }).waitFor();
  });
});

describe('themes', () => {
  it('replaces a stored theme that is not one of the twelve by vorlane-light', async () => {
    const page = await openWindow(await newRun({ storage: { theme: 'nope' } }));
    await page.getByTestId('credentials').waitFor();
    await expect.poll(() => page.evaluate(() => document.documentElement.getAttribute('data-theme'))).toBe('vorlane-light');
    expect(await page.evaluate(() => localStorage.getItem('theme'))).toBe('vorlane-light');
  });

  it('a theme chosen in one window reaches the other windows, and the corner style too', async () => {
    const run = await newRun({ signedIn: true, languages: ['fr-FR'] });
    const main = await openWindow(run);
    await workspaceReady(main);
    const detached = await openWindow(run);
    await detached.getByTestId('workspace').waitFor();
    await main.getByTestId('user-menu').click();
    await main.getByTestId('menu-theme').click();
    await main.locator('[data-theme-choice="dracula"]').click();
    expect(await main.evaluate(() => document.documentElement.getAttribute('data-theme'))).toBe('dracula');
    await expect.poll(() => detached.evaluate(() => document.documentElement.getAttribute('data-theme'))).toBe('dracula');
    await main.locator('[data-radius-choice="square"]').click();
    await expect.poll(() => detached.evaluate(() => document.documentElement.getAttribute('data-radius'))).toBe('square');
    // Square corners: a button loses its rounding, an avatar disc keeps it.
    const radius = (selector: string) => main.evaluate((s) => getComputedStyle(document.querySelector(s)!).borderTopLeftRadius, selector);
    expect(await radius('[data-testid="menu-theme"]')).toBe('0px');
    expect(await radius('[data-testid="user-menu-panel"] .rounded-full')).not.toBe('0px');
  });

  it('exports the edited theme as mon-theme.json and refuses a file without animations', async () => {
    const page = await openWindow(await newRun({ signedIn: true, languages: ['fr-FR'] }));
    await workspaceReady(page);
    await page.evaluate(() => window.shell.openTabById('theme-builder'));
    await page.getByTestId('theme-builder').waitFor();
    expect(await page.getByTestId('theme-name').inputValue()).toBe('Mon theme');
    const [download] = await Promise.all([page.waitForEvent('download'), page.getByTestId('theme-export').click()]);
    expect(download.suggestedFilename()).toBe('mon-theme.json');
    const exported = JSON.parse(await downloadedText(download)) as Record<string, unknown>;
    expect(exported).toMatchObject({ name: 'Mon theme', isCustom: true });
    delete exported.animations;
    const file = path.join(mkdirSyncTmp(), 'broken.json');
    writeFileSync(file, JSON.stringify(exported));
    await page.getByTestId('theme-import-file').setInputFiles(file);
    await page.getByText("Erreur lors de l'import du theme").waitFor();
  });
});

function mkdirSyncTmp(): string {
  const dir = path.join(tmpdir(), `vorlane-shell-${randomBytes(4).toString('hex')}`);
  mkdirSync(dir, { recursive: true });
  return dir;
}

describe('tab bar', () => {
  it('shows eight of twelve tabs beside the pinned board and counts the hidden ones', async () => {
    const page = await openWindow(await newRun({ signedIn: true, languages: ['fr-FR'], viewport: { width: 1560, height: 860 } }));
    await workspaceReady(page);
    await page.evaluate((ids) => ids.forEach((id) => window.shell.openTabById(id)), TWELVE);
    expect(await page.evaluate(() => window.shell.tabIds().length)).toBe(13);
    const strip = page.getByTestId('tab-strip');
    expect(await strip.locator('[role="tab"]').count()).toBe(8);
    const button = page.getByTestId('open-tabs-button');
    expect(await button.getAttribute('title')).toBe('13 onglets ouverts (4 onglets masqués)');
    await button.click();
    const panel = page.getByTestId('open-tabs-panel');
    await panel.getByText('Onglets ouverts (13)').waitFor();
    expect(await panel.getByText('Masqué', { exact: true }).count()).toBe(4);
    // The order of opening put each new tab after the active one: the last opened is active.
    expect(await page.evaluate(() => window.shell.activeTabId())).toBe('companys');
  });

  it('closing the active middle tab activates the one before it; a tab without a screen says so', async () => {
    const page = await openWindow(await newRun({ signedIn: true, languages: ['fr-FR'] }));
    await workspaceReady(page);
    await page.evaluate(() => {
      window.shell.openTabById('clients');
      window.shell.openTabById('sites');
      window.shell.openTabById('devices');
      window.shell.setActiveTab('sites');
    });
    expect(await page.evaluate(() => window.shell.tabIds())).toEqual(['navigation-board', 'clients', 'sites', 'devices']);
    await page.getByTestId('tab-sites').hover();
    await page.getByTestId('close-sites').click();
    await expect.poll(() => page.evaluate(() => window.shell.activeTabId())).toBe('clients');
    await page.locator('[data-tab-content="clients"]').getByTestId('generic-list-page').waitFor();
    await page.evaluate(() => window.shell.openBrokenTab('broken'));
    await page.getByText('Impossible de charger le composant').waitFor();
    // The pinned board cannot be closed.
    await page.evaluate(() => window.shell.closeTab('navigation-board'));
    expect(await page.evaluate(() => window.shell.tabIds()[0])).toBe('navigation-board');
  });

  it('F5 asks before clearing the cache, and cancelling keeps every tab', async () => {
    const page = await openWindow(await newRun({ signedIn: true, languages: ['fr-FR'] }));
    await workspaceReady(page);
    await page.evaluate(() => window.shell.openTabById('clients'));
    await page.keyboard.press('F5');
    await page.getByText('fermer les fenêtres détachées', { exact: false }).waitFor();
    await page.getByRole('button', { name: 'Annuler', exact: true }).click();
    expect(await page.evaluate(() => window.shell.tabIds())).toEqual(['navigation-board', 'clients']);
  });
});

const screensDir = process.env.VORLANE_SCREENS_DIR;
describe.skipIf(!screensDir)('screenshots of the signed-in workspace', () => {
  it.each([
    { language: 'fr', theme: 'vorlane-light' },
    { language: 'en', theme: 'vorlane-light' },
    { language: 'es', theme: 'vorlane-light' },
    { language: 'fr', theme: 'dracula' },
    { language: 'en', theme: 'dracula' },
    { language: 'es', theme: 'dracula' },
  ])('$language in $theme', async ({ language, theme }) => {
    mkdirSync(screensDir!, { recursive: true });
    // Signed in through the page: a session restored at the start draws the workspace in the
    // light theme whatever the stored theme (seen, not yet explained), so these pictures keep
    // the sign-in they were taken with.
    const page = await openWindow(await newRun({ storage: { 'vorlane-language': language, theme }, viewport: { width: 1400, height: 820 } }));
    await signInThroughPage(page);
    await workspaceReady(page);
    await page.evaluate(() => {
      for (const id of ['clients', 'quotations', 'invoices', 'planning', 'theme-builder', 'appointments', 'devices', 'articles', 'deliveryNotes', 'sites'])
        window.shell.openTabById(id);
      window.shell.addFavorite('clients', 'Clients');
      window.shell.addFavorite('planning', 'Planning');
      window.shell.markDirty('quotations');
      window.shell.setActiveTab('navigation-board');
    });
    await page.getByTestId('favorites-bar').waitFor();
    await page.waitForTimeout(300);
    await page.screenshot({ path: path.join(screensDir!, `workspace-${language}-${theme}.png`) });
    await page.getByTestId('user-menu').click();
    await page.getByTestId('menu-theme').click();
    await page.waitForTimeout(300);
    await page.screenshot({ path: path.join(screensDir!, `workspace-${language}-${theme}-menu.png`) });
  });
});
