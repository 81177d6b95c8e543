// What one end-to-end test pays before it checks anything: its own browser context, the signed-in
// session written into it, the screens page's navigation and first screen, split step by step,
// with the page's main-thread CPU from Chromium's own counters (Performance.getMetrics). The
// pages are the end-to-end run's built pages (run one e2e file first, or `VORLANE_E2E_PAGES`),
// served by one devserver as each e2e file's own devserver serves them.
//   node bench/e2e_test_start_bench.mjs [ROUNDS]
// Each round alternates the two ways of writing the stored session: through the data layer's
// harness page (which loads the whole page and its WebAssembly core only to reach the origin's
// storage), and as the end-to-end checks write it now (storedSession.mjs: an init script writes
// it as the context's first page starts).
// A third line per round loads the screens page a second time in the same context, to show
// what the context's own cache saves.
import { randomBytes } from 'node:crypto';
import { existsSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { storeSession, storedAuth } from '../web/e2e/support/storedSession.mjs';
import { startDemoDevserver } from './page_bench_servers.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const webRequire = createRequire(path.join(repo, 'web/package.json'));
const { chromium } = webRequire('playwright-core');
const pages = process.env.VORLANE_E2E_PAGES ?? path.join(repo, 'web/node_modules/.cache/vorlane-e2e-pages');
if (!existsSync(path.join(pages, 'e2e/harness/screens.html'))) throw new Error(`no built pages in ${pages}: run one end-to-end file first`);
const rounds = Number(process.argv[2] ?? 4);

const token = randomBytes(24).toString('hex');
const password = randomBytes(12).toString('hex');
const { server, port } = await startDemoDevserver(['--demo', 'small', '--static', pages], token, password);
// The devserver accepts its own origin for the page when none is named.
const origin = `http://127.0.0.1:${port}`;
const roots = { businessApiUrl: `${origin}/api/`, authApiUrl: `${origin}/auth/`, addressSearchUrl: `${origin}/address/` };
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});

async function signIn() {
  const r = await fetch(`${origin}/auth/api/auth/login`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ Email: 'claire.martin', Password: password, RememberMachine: false }),
  });
  return r.json();
}

/** The way the run wrote the session before: through the data layer's harness page. */
async function storeThroughHarness(context, signedIn) {
  const first = await context.newPage();
  await first.goto(`${origin}/e2e/harness/dataLayer.html`);
  await first.evaluate((stored) => localStorage.setItem('vorlane_auth', JSON.stringify(stored)), storedAuth(signedIn));
  await first.close();
}

const metric = (m, name) => m.metrics.find((x) => x.name === name)?.value ?? 0;

async function loadScreens(context, steps) {
  let t = performance.now();
  const mark = (name) => {
    const now = performance.now();
    steps[name] = (steps[name] ?? 0) + (now - t);
    t = now;
  };
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  mark('page');
  await page.goto(`${origin}/e2e/harness/screens.html`, { waitUntil: 'commit', timeout: 180_000 });
  mark('answered');
  await page.waitForFunction(() => document.querySelector('[data-testid="workspace"]') !== null, null, { timeout: 180_000, polling: 50 });
  mark('workspace');
  await page.waitForFunction(() => window.screens?.sessionReady(), null, { timeout: 180_000, polling: 50 });
  mark('session');
  const m = await cdp.send('Performance.getMetrics');
  steps.taskMs = metric(m, 'TaskDuration') * 1000;
  steps.scriptMs = metric(m, 'ScriptDuration') * 1000;
  steps.compileMs = (metric(m, 'V8CompileDuration') ?? 0) * 1000;
  return page;
}

async function run(variant) {
  const steps = {};
  const started = performance.now();
  let t = started;
  const signedIn = await signIn();
  steps.signIn = performance.now() - t;
  t = performance.now();
  const context = await browser.newContext({ locale: 'fr-FR', viewport: { width: 1500, height: 900 } });
  await context.addInitScript((r) => {
    globalThis.__VORLANE_SERVICE_ROOTS__ = r;
  }, roots);
  steps.context = performance.now() - t;
  t = performance.now();
  if (variant === 'harness') await storeThroughHarness(context, signedIn);
  else await storeSession(context, origin, signedIn);
  steps.stored = performance.now() - t;
  const page = await loadScreens(context, steps);
  steps.total = performance.now() - started;
  let again;
  if (variant !== 'harness') {
    await page.close();
    again = {};
    await loadScreens(context, again);
  }
  await context.close();
  return { steps, again };
}

const fmt = (s) =>
  ['signIn', 'context', 'stored', 'page', 'answered', 'workspace', 'session', 'total'].map((k) => `${k} ${(s[k] ?? 0).toFixed(0)}`).join('  ') +
  `  | main thread: tasks ${s.taskMs.toFixed(0)} script ${s.scriptMs.toFixed(0)} ms`;
const load = () => readFileSync('/proc/loadavg', 'utf8').split(' ')[0];

try {
  // One start for nothing: the devserver's and Chromium's own first-time costs.
  await run('injected');
  for (let round = 1; round <= rounds; round++) {
    for (const variant of ['harness', 'injected']) {
      const { steps, again } = await run(variant);
      console.log(`round ${round} ${variant.padEnd(8)} ${fmt(steps)}  load ${load()}`);
      if (again) console.log(`round ${round} reload   ${' '.repeat(54)}${fmt({ ...again, total: again.page + again.answered + again.workspace + again.session })}`);
    }
  }
} finally {
  await browser.close();
  server.kill('SIGTERM');
}
