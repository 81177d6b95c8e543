// The screen kit's development harness, served with the other built pages by a devserver
// without data (or by Vite's dev server with VORLANE_E2E_VITE=1), in Debian's Chromium shared
// by the run, with the requests the page makes recorded (none may leave the page's origin).
import { randomBytes } from 'node:crypto';
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { openBrowser } from './support/browser';
import { builtPagesDir, pagesFromVite } from './support/pages';
import { startDevserver, startViteServer } from './support/workspaceServers';

export interface KitServer {
  origin: string;
  browser: Browser;
  close(): Promise<void>;
}

export async function startKitServer(): Promise<KitServer> {
  const vite = pagesFromVite() ? await startViteServer() : undefined;
  const server = vite
    ? undefined
    : await startDevserver(['--db', ':memory:', '--demo', 'none', '--threads', '2'], { VORLANE_DEV_TOKEN: randomBytes(24).toString('hex') }, { pages: builtPagesDir });
  const browser = await openBrowser();
  return {
    origin: vite?.origin ?? server!.origin,
    browser,
    async close() {
      await browser.close();
      await vite?.vite.close();
      await server?.stop();
    },
  };
}

export interface KitPage {
  context: BrowserContext;
  page: Page;
  /** Every request the page made, by address. */
  requests: string[];
  close(): Promise<void>;
}

/** A fresh page on the harness, in the given time zone. */
export async function openKitPage(server: KitServer, timezoneId = 'Europe/Paris'): Promise<KitPage> {
  const context = await server.browser.newContext({ timezoneId, locale: 'fr-FR', viewport: { width: 1400, height: 1000 } });
  const page = await context.newPage();
  const requests: string[] = [];
  page.on('request', (request) => requests.push(request.url()));
  const errors: string[] = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.goto(`${server.origin}/src/dev/harness/index.html`);
  await page.evaluate(() => (window as unknown as { kitHarnessReady: Promise<void> }).kitHarnessReady);
  await page.locator('[data-testid=client-c1] [data-field=Reference] input').waitFor();
  if (errors.length > 0) throw new Error(errors.join('\n'));
  return { context, page, requests, close: () => context.close() };
}

/** The harness page's globals, as page.evaluate callbacks see them. */
export interface KitGlobals {
  kitHarness: {
    log: typeof import('../src/dev/harness/harnessLog').harnessLog;
    record(endpoint: string, id: string): Record<string, unknown> | null;
    modified(endpoint: string, id: string): boolean;
    update(endpoint: string, id: string, updates: Record<string, unknown>): void;
    notify: typeof import('../src/kit/dialogs/notify').notify;
    handleUcaOutcome: typeof import('../src/kit/outcome/handleUcaOutcome').handleUcaOutcome;
  };
}
