// The servers a signed-in page needs in an end-to-end test: the devserver on an in-memory
// database with the small demo (its test hooks on when an admin token is given), serving the
// pages the run built once (./pages.ts) from its own origin, and Debian's Chromium shared by
// the run (./browser.ts). Every test file gets a devserver of its own: its records, request
// log and sessions are the file's alone, and files run side by side.
// A new end-to-end file starts its servers with `startWorkspaceServers` (or, signed in,
// `openScreensWorkspace` of ./screensWorkspace.ts) in `beforeAll` and closes them in
// `afterAll`; it opens `${servers.origin}/e2e/harness/<page>.html`. A page of its own goes in
// e2e/harness/ and is built with the others. A test that imports source modules by path in
// the page needs Vite's dev server: `pages: 'vite'` (VORLANE_E2E_VITE=1 does it for all).
import { type ChildProcess, spawn } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { existsSync } from 'node:fs';
import { createServer as netServer } from 'node:net';
import path from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import type { Browser } from 'playwright-core';
import type { InlineConfig, ViteDevServer } from 'vite';
import { openBrowser } from './browser';
import { builtPagesDir, pagesFromVite } from './pages';

export { CHROMIUM_ARGS } from './browser';
const webDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const devserverBin = process.env.VORLANE_DEVSERVER_BIN ?? path.join(webDir, '..', 'build/bin/vorlane-devserver');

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

export interface WorkspaceServers {
  /** The page's origin: the devserver's own (Vite's with VORLANE_E2E_VITE=1). */
  origin: string;
  /** The devserver's business and authentication roots, each ending in "/". */
  businessRoot: string;
  authRoot: string;
  browser: Browser;
  /** Stops the devserver, as a server that goes down; `start` brings it back on the same port. */
  stopServer(): Promise<void>;
  /** Starts the stopped devserver again with its arguments, port and database. */
  startServer(): Promise<void>;
  close(): Promise<void>;
}

export interface WorkspaceServerOptions {
  /** The demo users' password (a random one when absent). */
  password?: string;
  /** The demo data loaded: the small demo unless told otherwise. */
  demo?: 'small' | 'none';
  /** Turns the devserver's test hooks on, behind this bearer token. */
  adminToken?: string;
  /**
   * Where the pages come from: the run's built pages (the default), or Vite's dev server for
   * a test that imports source modules by path in the page (`import('/src/...')`).
   */
  pages?: 'built' | 'vite';
  /** Vite options of the test's own, used only when the pages come from Vite's dev server. */
  vite?: Pick<InlineConfig, 'cacheDir' | 'optimizeDeps'>;
  /** The folder where the devserver keeps the mails it is asked to send (none: it refuses them). */
  outbox?: string;
  /** A database file, kept when the server is stopped and started again (in memory when absent). */
  db?: string;
}

/** The day the demo's appointments lie around: fixed, so every run sees the same records. */
export const DEMO_DAY = '2026-01-31';

export interface Devserver {
  process: ChildProcess;
  /** `http://127.0.0.1:<port>` */
  origin: string;
  stop(): Promise<void>;
}

/**
 * Starts the devserver with these arguments on a free loopback port and waits until it
 * listens. `pageOrigin` is the origin it accepts for the page (its own when absent); with
 * `pages`, it also serves that folder's files.
 */
export async function startDevserver(
  args: string[],
  env: Record<string, string>,
  options: { pageOrigin?: string; pages?: string; port?: number } = {},
): Promise<Devserver> {
  if (!existsSync(devserverBin)) throw new Error(`no devserver at ${devserverBin}: build the native tree first`);
  // The port is chosen before the start so the page's origin can be named; another process
  // may take it in between, so a start that fails is tried again on a new port.
  for (let attempt = 1; ; attempt++) {
    const port = options.port ?? (await freeLoopbackPort());
    const origin = `http://127.0.0.1:${port}`;
    const server: ChildProcess = spawn(
      devserverBin,
      ['--port', String(port), ...args, '--origin', options.pageOrigin ?? origin, ...(options.pages ? ['--static', options.pages] : [])],
      { stdio: ['ignore', 'pipe', 'ignore'], env: { ...process.env, ...env } },
    );
    const listening = await new Promise<boolean>((resolve) => {
      server.once('exit', () => resolve(false));
      createInterface({ input: server.stdout! }).on('line', (line) => {
        if (line === `listening on ${origin}`) resolve(true);
      });
    });
    if (listening) {
      return {
        process: server,
        origin,
        async stop() {
          if (server.exitCode === null && server.signalCode === null) {
            const exited = new Promise((resolve) => server.once('exit', resolve));
            server.kill('SIGTERM');
            await exited;
          }
        },
      };
    }
    if (attempt === 3) throw new Error(`devserver exited with ${server.exitCode} (arguments: ${args.join(' ')})`);
  }
}

/** Vite's dev server on a free loopback port, serving web/ (VORLANE_E2E_VITE=1). */
export async function startViteServer(options: Pick<InlineConfig, 'cacheDir' | 'optimizeDeps'> = {}): Promise<{ origin: string; vite: ViteDevServer }> {
  const { createServer } = await import('vite');
  const port = await freeLoopbackPort();
  const vite = await createServer({
    root: webDir,
    configFile: path.join(webDir, 'vite.config.ts'),
    ...options,
    logLevel: 'warn',
    server: { host: '127.0.0.1', port, strictPort: true, hmr: false },
  });
  await vite.listen();
  return { origin: `http://127.0.0.1:${port}`, vite };
}

export async function startWorkspaceServers(options: WorkspaceServerOptions): Promise<WorkspaceServers> {
  const vite = pagesFromVite() || options.pages === 'vite' ? await startViteServer(options.vite) : undefined;
  const args = ['--db', options.db ?? ':memory:', '--demo', options.demo ?? 'small', '--demo-day', DEMO_DAY, ...(options.adminToken ? ['--test-hooks'] : []), '--threads', '2', ...(options.outbox ? ['--outbox', options.outbox] : [])];
  const env = { VORLANE_DEV_TOKEN: options.adminToken ?? randomBytes(24).toString('hex'), VORLANE_DEV_DEMO_PASSWORD: options.password ?? randomBytes(12).toString('hex') };
  const serving = vite ? { pageOrigin: vite.origin } : { pages: builtPagesDir };
  let server = await startDevserver(args, env, serving);
  const port = Number(new URL(server.origin).port);
  const browser = await openBrowser();
  return {
    origin: vite?.origin ?? server.origin,
    businessRoot: `${server.origin}/api/`,
    authRoot: `${server.origin}/auth/`,
    browser,
    stopServer: () => server.stop(),
    async startServer() {
      server = await startDevserver(args, env, { ...serving, port });
    },
    async close() {
      await browser.close();
      await vite?.vite.close();
      await server.stop();
    },
  };
}
