// The client sheet in the built page (web/dist, served by the devserver as the shipped page is
// served), signed in, in headless Chromium: a client with 200 sites, 1,000 devices and 300
// contracts, from the double click on its row in the client list to its "fiche" tab usable (the
// primary site's card shown). First the sheet's first drawing (its code fetched by the idle list) with the client's records fetched;
// then a second client of the same size (code there, records fetched); then the first again
// (records cached). Run from the repository after building both trees:
// `node bench/client_sheet_built_bench.mjs` (BENCH_RUNS, BENCH_SITES, BENCH_DEVICES, BENCH_CONTRACTS).
import { spawn } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { createServer as netServer } from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { createInterface } from 'node:readline';
import { makeBenchClient } from './client_sheet_fixture.mjs';
import { storedAuth } from '../web/e2e/support/storedSession.mjs';
import { webDir, webRequire } from './page_bench_servers.mjs';
import { benchProgram } from './bench_tree.mjs';
const { chromium } = webRequire('playwright-core');

const RUNS = Number(process.env.BENCH_RUNS ?? 5);
const sizes = { sites: Number(process.env.BENCH_SITES ?? 200), devices: Number(process.env.BENCH_DEVICES ?? 1000), contracts: Number(process.env.BENCH_CONTRACTS ?? 300) };

const port = await new Promise((resolve, reject) => {
  const probe = netServer();
  probe.once('error', reject);
  probe.listen(0, '127.0.0.1', () => {
    const { port: free } = probe.address();
    probe.close(() => resolve(free));
  });
});
const origin = `http://127.0.0.1:${port}`;
const token = randomBytes(24).toString('hex');
const password = randomBytes(12).toString('hex');
const server = spawn(
  process.env.VORLANE_DEVSERVER_BIN ?? benchProgram('vorlane-devserver'),
  ['--port', String(port), '--db', ':memory:', '--demo', 'small', '--demo-day', '2026-01-31', '--threads', '2', '--static', path.join(webDir, 'dist'), '--origin', origin],
  { stdio: ['ignore', 'pipe', 'ignore'], env: { ...process.env, VORLANE_DEV_TOKEN: token, VORLANE_DEV_DEMO_PASSWORD: password } },
);
await new Promise((resolve, reject) => {
  server.once('exit', (code) => reject(new Error(`devserver exited with ${code}`)));
  createInterface({ input: server.stdout }).on('line', (line) => {
    if (/^listening on /.test(line)) resolve();
  });
});

// The demo's clients come first in the list; these two last.
const clientIds = ['bench-client', 'bench-client-2'];
await makeBenchClient(`${origin}/api/`, token, clientIds[0], 'b', sizes);
await makeBenchClient(`${origin}/api/`, token, clientIds[1], 'k', sizes);
const login = await (
  await fetch(`${origin}/auth/api/auth/login`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ Email: 'claire.martin', Password: password, RememberMachine: false }),
  })
).json();

const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--headless', '--no-sandbox', '--disable-gpu'] });
try {
  const page = await browser.newPage({ locale: 'fr-FR', viewport: { width: 1500, height: 900 } });
  await page.addInitScript((stored) => {
    if (!localStorage.getItem('vorlane_auth')) localStorage.setItem('vorlane_auth', JSON.stringify(stored));
  }, storedAuth(login));
  await page.goto(`${origin}/`);
  await page.getByTestId('board-grid').getByText('Clients', { exact: true }).click({ timeout: 120_000 });
  const list = page.locator('[data-tab-content="clients"]');
  await list.locator('td[data-item-id]').first().waitFor({ timeout: 60_000 });
  console.log(`load average at the start: ${os.loadavg().map((l) => l.toFixed(1)).join(' ')} on ${os.cpus().length} cores`);

  /** From the double click on the client's row to its "fiche" usable; the sheet's tab is closed after. */
  async function open(clientId) {
    await page.getByTestId('tab-clients').click();
    const cell = list.locator(`td[data-item-id="${clientId}"]`).first();
    // The rows are drawn as they scroll into view: the list is scrolled to its end.
    while ((await cell.count()) === 0) {
      await list.evaluate((root) => {
        for (const el of root.querySelectorAll('*')) if (el.scrollHeight > el.clientHeight + 4) el.scrollTop = el.scrollHeight;
      });
      await page.waitForTimeout(100);
    }
    await page.evaluate(() => {
      window.__benchClick = null;
      document.addEventListener('dblclick', () => (window.__benchClick = performance.now()), { capture: true, once: true });
    });
    await cell.dblclick();
    const ms = await page.evaluate(async (sel) => {
      while (!document.querySelector(`${sel} [data-site-card]`)) await new Promise((r) => requestAnimationFrame(r));
      await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
      return performance.now() - window.__benchClick;
    }, `[data-entity-sheet="client-${clientId}"]`);
    await page.getByTestId(`close-client-${clientId}`).click();
    await page.getByTestId(`tab-client-${clientId}`).waitFor({ state: 'detached', timeout: 10_000 });
    return ms;
  }

  const records = `${sizes.sites + sizes.devices + sizes.contracts}-odd related records`;
  console.log(`built page, first double click (the sheet's first drawing, its code fetched by the list once idle, its ${records} fetched): fiche usable after ${(await open(clientIds[0])).toFixed(0)} ms`);
  console.log(`built page, another client of the same size (code there, its ${records} fetched): fiche usable after ${(await open(clientIds[1])).toFixed(0)} ms`);
  const times = [];
  for (let run = 0; run < RUNS; run++) times.push(await open(clientIds[0]));
  times.sort((a, b) => a - b);
  console.log(`built page, records cached: fiche usable after ${times.map((t) => t.toFixed(0)).join(', ')} ms (median ${times[Math.floor(times.length / 2)].toFixed(0)} ms)`);
  console.log(`load average at the end: ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}`);
} finally {
  await browser.close();
  if (server.exitCode === null) server.kill('SIGTERM');
}
