// The client sheet against the devserver in headless Chromium: a client with 200 sites (one
// link each), 1,000 devices and 300 contracts, from the sheet's opening (as a double click in
// the list does; first with everything fetched, then another client of the same size with the
// sheet's code already fetched, then with the records cached) to its "fiche" tab usable (the
// banner drawn, the relations loaded, the primary site's card shown), and what one keystroke in
// its reference changes in the page (the DOM mutations outside that field: none when only the
// field is drawn again). React's production build served by Vite (its modules unbundled; the
// built page's figures come from client_sheet_built_bench.mjs). Run from the repository after
// building both trees: `node bench/client_sheet_bench.mjs` (BENCH_RUNS, BENCH_SITES,
// BENCH_DEVICES, BENCH_CONTRACTS).
import os from 'node:os';
import { makeBenchClient } from './client_sheet_fixture.mjs';
import { openSignedInListsHarness, startPageBenchServers, webRequire } from './page_bench_servers.mjs';
const { chromium } = webRequire('playwright-core');

const RUNS = Number(process.env.BENCH_RUNS ?? 5);
const SITES = Number(process.env.BENCH_SITES ?? 200);
const DEVICES = Number(process.env.BENCH_DEVICES ?? 1000);
const CONTRACTS = Number(process.env.BENCH_CONTRACTS ?? 300);
const ADMIN = '0b5e3f1a-6c1d-4e2a-9f00-000000000001';

const { origin, port, token, close } = await startPageBenchServers({ demo: 'small', cacheName: 'vorlane-client-sheet-bench-vite' });
const sizes = { sites: SITES, devices: DEVICES, contracts: CONTRACTS };
// Two clients of the same size: the first opened with the sheet's code not yet fetched, the
// second once the code is there, its records still to fetch.
const clientId = 'bench-client';
const secondId = 'bench-client-2';
await makeBenchClient(`http://127.0.0.1:${port}/api/`, token, clientId, 'b', sizes);
await makeBenchClient(`http://127.0.0.1:${port}/api/`, token, secondId, 'k', sizes);

const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--headless', '--no-sandbox', '--disable-gpu'] });
try {
  console.log(`load average at the start: ${os.loadavg().map((l) => l.toFixed(1)).join(' ')} on ${os.cpus().length} cores`);
  const page = await openSignedInListsHarness(browser, { origin, port, token, userId: ADMIN, viewport: { width: 1500, height: 900 } });
  const sheet = `[data-entity-sheet="client-${clientId}"]`;
  // From the opening (as a double click in the list does) to the "fiche" usable.
  const open = (cid) =>
    page.evaluate(async (c) => {
      const h = window.listsHarness;
      h.closeTab(`client-${c}`);
      await new Promise((r) => setTimeout(r, 200));
      const started = performance.now();
      await h.openSheet('client', c);
      const sel = `[data-entity-sheet="client-${c}"]`;
      while (!document.querySelector(`${sel} [data-site-card]`)) await new Promise((r) => requestAnimationFrame(r));
      await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
      return performance.now() - started;
    }, cid);
  const records = `${SITES + DEVICES + CONTRACTS}-odd related records`;
  console.log(`first opening (the sheet's code and its ${records} fetched): fiche usable after ${(await open(clientId)).toFixed(0)} ms`);
  console.log(`first opening of another client of the same size (the code already there, its ${records} fetched): fiche usable after ${(await open(secondId)).toFixed(0)} ms`);
  // Later openings find the records cached.
  const times = [];
  for (let run = 0; run < RUNS; run++) times.push(await open(clientId));
  times.sort((a, b) => a - b);
  console.log(`client with ${SITES} sites, ${DEVICES} devices, ${CONTRACTS} contracts: fiche usable after ${times.map((t) => t.toFixed(0)).join(', ')} ms (median ${times[Math.floor(times.length / 2)].toFixed(0)} ms, records cached)`);

  // One keystroke in the reference: what changes outside that field.
  const field = `${sheet} [data-field="Reference"]`;
  await page.locator(`${field} input`).click();
  await page.evaluate(([sel, f]) => {
    const outside = [];
    const fieldEl = document.querySelector(f);
    const observer = new MutationObserver((records) => {
      for (const r of records) if (!fieldEl.contains(r.target)) outside.push(r.target.nodeName + (r.target.getAttribute?.('data-field') ? `[${r.target.getAttribute('data-field')}]` : ''));
    });
    observer.observe(document.querySelector(sel), { subtree: true, childList: true, attributes: true, characterData: true });
    window.__benchMutations = { observer, outside };
  }, [sheet, field]);
  await page.keyboard.type('X');
  await page.waitForTimeout(300);
  const outside = await page.evaluate(() => {
    window.__benchMutations.observer.disconnect();
    return window.__benchMutations.outside;
  });
  console.log(`one keystroke in the reference: ${outside.length} DOM changes outside the field${outside.length ? ` (${[...new Set(outside)].slice(0, 8).join(', ')})` : ''}`);
} finally {
  await browser.close();
  await close();
}
