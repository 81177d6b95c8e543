// What the page benchmarks run against: the page served by Vite's server in React's production
// build (as the shipped page runs it; the development build checks every render), and a
// devserver with demo data on a free loopback port that accepts the page's origin.
import { spawn } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import { benchProgram } from './bench_tree.mjs';
import { storeSession } from '../web/e2e/support/storedSession.mjs';

export const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
export const webDir = path.join(repo, 'web');
/** Resolves the page's own packages (vite, playwright-core) from web/node_modules. */
export const webRequire = createRequire(path.join(webDir, 'package.json'));

/**
 * Vite's server of the page in `dir` (a web folder: this repository's, or another work tree's
 * to compare two versions of the page in one run) in React's build of `mode`, listening on a
 * free loopback port; its cache folder is named by `cacheName`.
 */
export async function startPageServer(dir, cacheName, mode = 'production') {
  process.env.NODE_ENV = mode;
  const { createServer } = await import(webRequire.resolve('vite'));
  const vite = await createServer({
    mode,
    define: { 'process.env.NODE_ENV': JSON.stringify(mode) },
    optimizeDeps: { force: true },
    cacheDir: path.join(os.tmpdir(), cacheName),
    root: dir,
    configFile: path.join(dir, 'vite.config.ts'),
    logLevel: 'warn',
    server: { host: '127.0.0.1', port: 0, hmr: false },
  });
  await vite.listen();
  return vite;
}

/**
 * `demo`: the devserver's demo size; `cacheName`: Vite's cache folder, one per benchmark so two
 * benchmarks never share a half-written cache; `mode`: 'development' for React's development
 * build, to compare with what the end-to-end pages run; `otherWebDirs`: the web folders of other
 * work trees whose pages the same devserver also serves (`otherOrigins`, in that order).
 * Answers the page's origin, the devserver's port, the bearer token and demo password it was
 * started with, and `close()`.
 */
/**
 * The devserver on a free port with an in-memory demo company of 2026-01-31 and its test hooks,
 * `args` added (the demo's size, origins, static pages); answers the process and its port once
 * it listens.
 */
export async function startDemoDevserver(args, token, password) {
  const server = spawn(
    process.env.VORLANE_DEVSERVER_BIN ?? benchProgram('vorlane-devserver'),
    ['--port', '0', '--db', ':memory:', '--demo-day', '2026-01-31', '--threads', '2', '--test-hooks', ...args],
    { stdio: ['ignore', 'pipe', 'ignore'], env: { ...process.env, VORLANE_DEV_TOKEN: token, VORLANE_DEV_DEMO_PASSWORD: password } },
  );
  const port = await new Promise((resolve, reject) => {
    server.once('exit', (code) => reject(new Error(`devserver exited with ${code}`)));
    createInterface({ input: server.stdout }).on('line', (line) => {
      const m = /^listening on http:\/\/127\.0\.0\.1:(\d+)$/.exec(line);
      if (m) resolve(m[1]);
    });
  });
  return { server, port };
}

export async function startPageBenchServers({ demo, cacheName, mode = 'production', otherWebDirs = [] }) {
  const token = randomBytes(24).toString('hex');
  const password = randomBytes(12).toString('hex');
  const vite = await startPageServer(webDir, cacheName, mode);
  const origin = `http://127.0.0.1:${vite.httpServer.address().port}`;
  const others = [];
  for (const [i, dir] of otherWebDirs.entries()) others.push(await startPageServer(dir, `${cacheName}-${i + 1}`, mode));
  const otherOrigins = others.map((o) => `http://127.0.0.1:${o.httpServer.address().port}`);
  const { server, port } = await startDemoDevserver(['--demo', demo, ...[origin, ...otherOrigins].flatMap((o) => ['--origin', o])], token, password);
  return {
    origin,
    otherOrigins,
    port,
    token,
    password,
    server,
    async close() {
      await vite.close();
      for (const other of others) await other.close();
      if (server.exitCode === null) server.kill('SIGTERM');
    },
  };
}

/**
 * A page of `browser` on the lists harness, pointed at the devserver on `port` and signed in as
 * `userId` with the bearer `token`: where the list and sheet benchmarks open their tabs.
 */
export async function openSignedInListsHarness(browser, { origin, port, token, userId, viewport }) {
  const page = await browser.newPage({ viewport });
  await page.addInitScript((roots) => {
    globalThis.__VORLANE_SERVICE_ROOTS__ = roots;
  }, { businessApiUrl: `http://127.0.0.1:${port}/api/`, authApiUrl: `http://127.0.0.1:${port}/auth/` });
  await page.goto(`${origin}/e2e/harness/lists.html`);
  await page.waitForFunction(() => 'listsHarnessReady' in globalThis, undefined, { timeout: 180_000 });
  await page.evaluate(async ([id, t]) => {
    await window.listsHarnessReady;
    await window.listsHarness.signIn(id, t);
  }, [userId, token]);
  return page;
}

/**
 * A page of a new context of `browser` on the sales harness (or another harness page of the
 * shell's sheets, `harness`), pointed at the devserver on `port` and signed in as Claire Martin
 * with the demo `password` (as the login page stores a session): where the quotation
 * benchmarks open their sheets.
 */
export async function openSignedInSalesHarness(browser, { origin, port, password, viewport, harness = 'salesPieces' }) {
  const auth = `http://127.0.0.1:${port}/auth/`;
  const login = await (await fetch(`${auth}api/auth/login`, { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify({ Email: 'claire.martin', Password: password, RememberMachine: false }) })).json();
  const context = await browser.newContext({ locale: 'fr-FR', viewport });
  await context.addInitScript((roots) => {
    globalThis.__VORLANE_SERVICE_ROOTS__ = roots;
  }, { businessApiUrl: `http://127.0.0.1:${port}/api/`, authApiUrl: auth });
  await storeSession(context, origin, login, { timeout: 180_000 });
  const page = await context.newPage();
  await page.goto(`${origin}/e2e/harness/${harness}.html`, { timeout: 180_000 });
  // The workspace mounts once the shell's screens are registered: a sheet opened before that
  // would show the tabs' "not available" panel instead of itself.
  await page.waitForSelector('[data-testid="workspace"]', { timeout: 180_000 });
  await page.waitForFunction(() => globalThis.screens?.sessionReady(), undefined, { timeout: 180_000 });
  return page;
}
