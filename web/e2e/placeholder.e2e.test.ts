// The built page, served by `vite preview`, in Debian's Chromium: it loads the WebAssembly
// core and opens the signed-in workspace on the board the core describes.
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import type { Browser, Page } from 'playwright-core';
import { preview, type PreviewServer } from 'vite';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { loadNodeCore } from '../tools/nodeCore.ts';
import { webDist } from '../tools/webDist.ts';
import { openBrowser } from './support/browser';
import { freeLoopbackPort } from './support/workspaceServers';

const webDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');


let server: PreviewServer;
let baseUrl: string;
let browser: Browser;
let page: Page;
let pageErrors: string[];

beforeAll(async () => {
  if (!existsSync(path.join(webDist(), 'index.html'))) {
    throw new Error(`no built page in ${webDist()}: run \`npm run build\` first`);
  }
  const port = await freeLoopbackPort();
  server = await preview({
    root: webDir,
    build: { outDir: webDist() },
    logLevel: 'warn',
    preview: { host: '127.0.0.1', port, strictPort: true },
  });
  baseUrl = `http://127.0.0.1:${port}/`;
  browser = await openBrowser();
});

afterAll(async () => {
  await browser?.close();
  await server?.close();
});

beforeEach(async () => {
  page = await browser.newPage({ locale: 'fr-FR' });
  // The screen is shown once signed in: a stored session that is still valid opens it.
  await page.addInitScript(() => {
    const user = { id: 'u', username: 'claire.martin', email: 'e', role: 'user', customerId: 'c', customerName: 'n', lastLogin: '2026-01-01T00:00:00Z' };
    const tokenExpires = new Date(Date.now() + 3_600_000).toISOString();
    localStorage.setItem('vorlane_auth', JSON.stringify({ user, token: 't', tokenExpires, rememberMe: false }));
  });
  pageErrors = [];
  page.on('pageerror', (error) => pageErrors.push(error.message));
});

afterEach(async () => {
  await page.close();
});

describe('placeholder screen', () => {
  it('opens the signed-in board, whose modules the core lists', async () => {
    const core = await loadNodeCore();
    const answer = JSON.parse(core.call('MODULE_REGISTRY', '[]')) as { ok: boolean; value: { tabId: string }[] };
    expect(answer.ok).toBe(true);
    expect(answer.value.map((m) => m.tabId)).toContain('clients');

    await page.goto(baseUrl);
    const board = page.getByTestId('navigation-board');
    await board.waitFor();
    // Without the core the workspace would stay on its starting screen: the board's module
    // icons are read from the core's registry.
    await page.getByTestId('board-grid').getByText('Clients', { exact: true }).waitFor();
    expect(await page.getByTestId('workspace-starting').count()).toBe(0);
    expect(pageErrors).toEqual([]);
  });

  it('fetches a list page\'s code the first time a list tab opens, and shows the list; never the sign-in page\'s', async () => {
    const scripts: string[] = [];
    page.on('request', (request) => {
      if (request.resourceType() === 'script') scripts.push(new URL(request.url()).pathname);
    });
    await page.goto(baseUrl);
    await page.getByTestId('board-grid').getByText('Clients', { exact: true }).waitFor();
    const listCode = (name: string) => /\/assets\/GenericListPage-[^/]+\.js$/.test(name);
    expect(scripts.filter(listCode)).toEqual([]);
    // A window that opens signed in does not fetch the sign-in page.
    expect(scripts.filter((name) => /\/assets\/LoginPage-[^/]+\.js$/.test(name))).toEqual([]);
    await page.getByTestId('board-grid').getByText('Clients', { exact: true }).click();
    await page.locator('[data-tab-content="clients"] [data-testid="generic-list-page"][data-endpoint="client"]').waitFor();
    expect(scripts.filter(listCode)).toHaveLength(1);
  });

  it('loads the core from a server that does not label it application/wasm', async () => {
    await page.route('**/*.wasm', async (route) => {
      const response = await route.fetch();
      await route.fulfill({ response, headers: { ...response.headers(), 'content-type': 'application/octet-stream' } });
    });
    await page.goto(baseUrl);
    await page.getByTestId('board-grid').getByText('Clients', { exact: true }).waitFor();
    expect(pageErrors).toEqual([]);
  });

  it('says so when the core cannot be loaded', async () => {
    await page.route('**/*.wasm', (route) => route.fulfill({ status: 404, body: '' }));
    await page.goto(baseUrl);
    const error = page.getByTestId('core-error');
    await error.waitFor();
    expect(await error.textContent()).toContain('404');
    expect(await page.getByTestId('entity-count').count()).toBe(0);
  });
});
