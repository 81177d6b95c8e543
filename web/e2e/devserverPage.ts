// What the end-to-end tests of the data layer share: a devserver on a free loopback port
// with demo data, the harness page served by Vite's dev server, and Debian's Chromium.
import { randomBytes } from 'node:crypto';
import type { Browser, Page } from 'playwright-core';
import { keptReusedPage } from './support/reusedPage';
import { startWorkspaceServers } from './support/workspaceServers';

export interface Harness {
  token: string;
  businessRoot: string;
  page: Page;
  close(): Promise<void>;
  /** The devserver's log of the requests it answered (method, path, status, headers, body). */
  requestLog(): Promise<{ method: string; path: string; status: number; headers: Record<string, string>; body: string }[]>;
  clearRequestLog(): Promise<void>;
}

/** The devserver of a harness, without a page: for a file that opens its pages itself. */
export interface HarnessServers extends Omit<Harness, 'page'> {
  /** The origin the pages are served from. */
  origin: string;
  roots: { businessApiUrl: string; authApiUrl: string };
  browser: Browser;
}

export async function startHarnessServers(demo: 'small' | 'none' = 'small'): Promise<HarnessServers> {
  const token = randomBytes(24).toString('hex');
  const servers = await startWorkspaceServers({ demo, adminToken: token });
  const { origin, businessRoot, authRoot, browser } = servers;
  const hook = (method: string) =>
    fetch(`${businessRoot}_devserver/requests`, { method, headers: { Authorization: `Bearer ${token}` } });
  return {
    token,
    businessRoot,
    origin,
    roots: { businessApiUrl: businessRoot, authApiUrl: authRoot },
    browser,
    async requestLog() {
      return (await (await hook('GET')).json()) as Awaited<ReturnType<Harness['requestLog']>>;
    },
    async clearRequestLog() {
      await hook('DELETE');
    },
    close: () => servers.close(),
  };
}

/** `pagePath`: the harness page, one that sets `window.dataLayer.sessionLink` and `window.dataLayerReady`. */
export async function startHarness(demo: 'small' | 'none' = 'small', pagePath = '/e2e/harness/dataLayer.html'): Promise<Harness> {
  const { origin, roots, browser, ...servers } = await startHarnessServers(demo);
  const { token } = servers;
  // The page the worker's last file of these options left (./support/reusedPage.ts), on empty
  // storage and from this file's own origin.
  const pages = await keptReusedPage({});
  pages.own(
    await (await pages.context()).addInitScript((r) => {
      (globalThis as unknown as HarnessGlobals).__VORLANE_SERVICE_ROOTS__ = r;
    }, roots),
  );
  const { page } = await pages.open(`${origin}${pagePath}`);
  // A page with many modules may still be running them (or be reloaded once by Vite as it
  // bundles a dependency it has just met) when the load event fires.
  await page.waitForFunction(() => 'dataLayerReady' in globalThis, undefined, { timeout: 0 });
  await page.evaluate(async (t) => {
    const w = globalThis as unknown as HarnessGlobals;
    await w.dataLayerReady;
    w.dataLayer.sessionLink.setAccessTokenProvider(() => t);
  }, token);
  return {
    ...servers,
    page,
    async close() {
      await pages.close();
      await servers.close();
    },
  };
}

/** The harness page's globals, as the tests' page.evaluate callbacks see them. */
export interface HarnessGlobals {
  dataLayer: {
    getStoreByName: typeof import('../src/data/stores/storeRegistry').getStoreByName;
    fetchAllPages: typeof import('../src/data/loading/fetchAllPages').fetchAllPages;
    preloadAllStores: typeof import('../src/data/preload/preloadAllStores').preloadAllStores;
    sessionLink: typeof import('../src/data/transport/sessionLink').sessionLink;
    toasts: unknown[];
    getApiActionService: typeof import('../src/data/actions/getApiActionService').getApiActionService;
    toUcaOutcome: typeof import('../src/data/actions/toUcaOutcome').toUcaOutcome;
    toUcaOutcomePendingRoute: typeof import('../src/data/actions/toUcaOutcomePendingRoute').toUcaOutcomePendingRoute;
  };
  dataLayerReady: Promise<void>;
  __VORLANE_SERVICE_ROOTS__?: unknown;
}
