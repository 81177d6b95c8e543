// What the end-to-end tests of the data layer share: a devserver on a free loopback port
// with demo data, the harness page served by Vite's dev server, and Debian's Chromium.
import { type ChildProcess, spawn } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { existsSync } from 'node:fs';
import { createServer as netServer } from 'node:net';
import path from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import { chromium, type Browser, type Page } from 'playwright-core';
import { createServer, type ViteDevServer } from 'vite';

const webDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const repo = path.resolve(webDir, '..');
export const devserverBin = process.env.VORLANE_DEVSERVER_BIN ?? path.join(repo, 'build/bin/vorlane-devserver');

const CHROMIUM_ARGS = ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'];

export function freeLoopbackPort(): Promise<number> {
  return new Promise((resolve, reject) => {
    const probe = netServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const address = probe.address();
      probe.close(() => (typeof address === 'object' && address !== null ? resolve(address.port) : reject(new Error('no port'))));
    });
  });
}

export interface Harness {
  token: string;
  businessRoot: string;
  page: Page;
  close(): Promise<void>;
  /** The devserver's log of the requests it answered (method, path, status, headers, body). */
  requestLog(): Promise<{ method: string; path: string; status: number; headers: Record<string, string>; body: string }[]>;
  clearRequestLog(): Promise<void>;
}

/** `pagePath`: the harness page, one that sets `window.dataLayer.sessionLink` and `window.dataLayerReady`. */
export async function startHarness(demo: 'small' | 'none' = 'small', pagePath = '/e2e/harness/dataLayer.html'): Promise<Harness> {
  if (!existsSync(devserverBin)) throw new Error(`no devserver at ${devserverBin}: build the native tree first`);
  const token = randomBytes(24).toString('hex');
  const vitePort = await freeLoopbackPort();
  const origin = `http://127.0.0.1:${vitePort}`;
  const server: ChildProcess = spawn(
    devserverBin,
    ['--port', '0', '--db', ':memory:', '--demo', demo, '--test-hooks', '--threads', '2', '--origin', origin],
    { stdio: ['ignore', 'pipe', 'ignore'], env: { ...process.env, VORLANE_DEV_TOKEN: token, VORLANE_DEV_DEMO_PASSWORD: randomBytes(12).toString('hex') } },
  );
  const port = await new Promise<string>((resolve, reject) => {
    server.once('exit', (code) => reject(new Error(`devserver exited with ${code}`)));
    createInterface({ input: server.stdout! }).on('line', (line) => {
      const m = /^listening on http:\/\/127\.0\.0\.1:(\d+)$/.exec(line);
      if (m) resolve(m[1]!);
    });
  });
  const businessRoot = `http://127.0.0.1:${port}/api/`;
  const vite: ViteDevServer = await createServer({
    root: webDir,
    configFile: path.join(webDir, 'vite.config.ts'),
    logLevel: 'warn',
    server: { host: '127.0.0.1', port: vitePort, strictPort: true, hmr: false },
  });
  await vite.listen();
  const browser: Browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: CHROMIUM_ARGS });
  const page = await browser.newPage();
  await page.addInitScript((roots) => {
    (globalThis as unknown as HarnessGlobals).__VORLANE_SERVICE_ROOTS__ = roots;
  }, { businessApiUrl: businessRoot, authApiUrl: `http://127.0.0.1:${port}/auth/` });
  await page.goto(`${origin}${pagePath}`);
  // A page with many modules may still be running them (or be reloaded once by Vite as it
  // bundles a dependency it has just met) when the load event fires.
  await page.waitForFunction(() => 'dataLayerReady' in globalThis, undefined, { timeout: 0 });
  await page.evaluate(async (t) => {
    const w = globalThis as unknown as HarnessGlobals;
    await w.dataLayerReady;
    w.dataLayer.sessionLink.setAccessTokenProvider(() => t);
  }, token);
  const hook = (method: string) =>
    fetch(`${businessRoot}_devserver/requests`, { method, headers: { Authorization: `Bearer ${token}` } });
  return {
    token,
    businessRoot,
    page,
    async requestLog() {
      return (await (await hook('GET')).json()) as Awaited<ReturnType<Harness['requestLog']>>;
    },
    async clearRequestLog() {
      await hook('DELETE');
    },
    async close() {
      await browser.close();
      await vite.close();
      if (server.exitCode === null) {
        const exited = new Promise((resolve) => server.once('exit', resolve));
        server.kill('SIGTERM');
        await exited;
      }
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
