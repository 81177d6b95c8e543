// The screen kit's development harness, served with the other built pages by a devserver
// without data (or by Vite's dev server with VORLANE_E2E_VITE=1), in Debian's Chromium shared
// by the run, with the requests the page makes recorded (none may leave the page's origin).
import { randomBytes } from 'node:crypto';
import type { Browser, Page } from 'playwright-core';
import { openBrowser } from './support/browser';
import { builtPagesDir, pagesFromVite } from './support/pages';
import type { ReusedPage } from './support/reusedPage';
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
  page: Page;
  /** Every request the page made, by address. */
  requests: string[];
  /** Leaves the page (for the next document of `pages`). */
  close(): Promise<void>;
}

/** The context options of the harness's pages in a time zone, for `reusedPage`. */
export const kitPageOptions = (timezoneId: string) => ({ timezoneId, locale: 'fr-FR', viewport: { width: 1400, height: 1000 } });

/** The harness as a new document of `pages` (made with `kitPageOptions`), on empty storage. */
export async function openKitPage(server: KitServer, pages: ReusedPage): Promise<KitPage> {
  const requests: string[] = [];
  // On the context, so that the document's first request is seen too (`release` takes the
  // listener away).
  (await pages.context()).on('request', (request) => requests.push(request.url()));
  const { page, errors } = await pages.open(`${server.origin}/src/dev/harness/index.html`);
  await page.evaluate(() => (window as unknown as { kitHarnessReady: Promise<void> }).kitHarnessReady);
  await page.locator('[data-testid=client-c1] [data-field=Reference] input').waitFor();
  if (errors.length > 0) throw new Error(errors.join('\n'));
  return { page, requests, close: () => pages.release() };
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
