// The screen kit's development harness served by Vite's dev server, in Debian's Chromium,
// with the requests the page makes recorded (none may leave the page's origin).
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium, type Browser, type BrowserContext, type Page } from 'playwright-core';
import { createServer, type ViteDevServer } from 'vite';
import { CHROMIUM_ARGS, freeLoopbackPort } from './support/workspaceServers';

const webDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');

export interface KitServer {
  origin: string;
  browser: Browser;
  close(): Promise<void>;
}

export async function startKitServer(): Promise<KitServer> {
  const port = await freeLoopbackPort();
  const vite: ViteDevServer = await createServer({
    root: webDir,
    configFile: path.join(webDir, 'vite.config.ts'),
    logLevel: 'warn',
    server: { host: '127.0.0.1', port, strictPort: true, hmr: false },
  });
  await vite.listen();
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: CHROMIUM_ARGS });
  return {
    origin: `http://127.0.0.1:${port}`,
    browser,
    async close() {
      await browser.close();
      await vite.close();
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
