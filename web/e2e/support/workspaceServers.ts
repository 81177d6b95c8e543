// The servers a signed-in page needs in an end-to-end test: the devserver on an in-memory
// database with the small demo (its test hooks on when an admin token is given), Vite serving
// the page on a loopback port the devserver accepts as origin, and Debian's Chromium.
import { type ChildProcess, spawn } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { existsSync } from 'node:fs';
import { createServer as netServer } from 'node:net';
import path from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import { type Browser, chromium } from 'playwright-core';
import { createServer, type InlineConfig, type ViteDevServer } from 'vite';

const webDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const devserverBin = process.env.VORLANE_DEVSERVER_BIN ?? path.join(webDir, '..', 'build/bin/vorlane-devserver');
export const CHROMIUM_ARGS = ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'];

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
  /** The page's origin, served by Vite. */
  origin: string;
  /** The devserver's business and authentication roots, each ending in "/". */
  businessRoot: string;
  authRoot: string;
  browser: Browser;
  close(): Promise<void>;
}

export interface WorkspaceServerOptions {
  /** The demo users' password (a random one when absent). */
  password?: string;
  /** The demo data loaded: the small demo unless told otherwise. */
  demo?: 'small' | 'none';
  /** Turns the devserver's test hooks on, behind this bearer token. */
  adminToken?: string;
  /** Vite options of the test's own (a dependency cache of its own, for one). */
  vite?: Pick<InlineConfig, 'cacheDir' | 'optimizeDeps'>;
}

/** The day the demo's appointments lie around: fixed, so every run sees the same records. */
export const DEMO_DAY = '2026-01-31';

export async function startWorkspaceServers(options: WorkspaceServerOptions): Promise<WorkspaceServers> {
  if (!existsSync(devserverBin)) throw new Error(`no devserver at ${devserverBin}: build the native tree first`);
  const vitePort = await freeLoopbackPort();
  const origin = `http://127.0.0.1:${vitePort}`;
  const args = ['--port', '0', '--db', ':memory:', '--demo', options.demo ?? 'small', '--demo-day', DEMO_DAY, ...(options.adminToken ? ['--test-hooks'] : []), '--threads', '2', '--origin', origin];
  const server: ChildProcess = spawn(devserverBin, args, {
    stdio: ['ignore', 'pipe', 'ignore'],
    env: { ...process.env, VORLANE_DEV_TOKEN: options.adminToken ?? randomBytes(24).toString('hex'), VORLANE_DEV_DEMO_PASSWORD: options.password ?? randomBytes(12).toString('hex') },
  });
  const port = await new Promise<string>((resolve, reject) => {
    server.once('exit', (code) => reject(new Error(`devserver exited with ${code}`)));
    createInterface({ input: server.stdout! }).on('line', (line) => {
      const m = /^listening on http:\/\/127\.0\.0\.1:(\d+)$/.exec(line);
      if (m) resolve(m[1]!);
    });
  });
  const vite: ViteDevServer = await createServer({
    root: webDir,
    configFile: path.join(webDir, 'vite.config.ts'),
    ...options.vite,
    logLevel: 'warn',
    server: { host: '127.0.0.1', port: vitePort, strictPort: true, hmr: false },
  });
  await vite.listen();
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: CHROMIUM_ARGS });
  return {
    origin,
    businessRoot: `http://127.0.0.1:${port}/api/`,
    authRoot: `http://127.0.0.1:${port}/auth/`,
    browser,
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
