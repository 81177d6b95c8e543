// The generic table over 100,000 cached records in headless Chromium, on its harness page
// (web/e2e/harness/genericTable.html): scrolling from top to bottom (the work of each frame and
// the time between frames), the rows one cell change re-renders, and the rows a pointer drag of
// the cell selection re-renders. Run from the repository:
// `node bench/generic_table_scroll_bench.mjs` (after building the WebAssembly core;
// VORLANE_WASM_DIR names it otherwise). BENCH_ROWS and BENCH_STEP_PX change the run.
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const webDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../web');
const require = createRequire(path.join(webDir, 'package.json'));
const { build, preview } = await import(require.resolve('vite'));
const { chromium } = require('playwright-core');

const ROWS = Number(process.env.BENCH_ROWS ?? 100000);
const STEPS = (process.env.BENCH_STEP_PX ?? '360,3600').split(',').map(Number);

// The harness as the product ships its code: a production build (React's production runtime),
// served by Vite's preview server.
const outDir = path.join(os.tmpdir(), 'vorlane-generic-table-bench');
await build({
  root: webDir,
  configFile: path.join(webDir, 'vite.config.ts'),
  logLevel: 'warn',
  build: { outDir, emptyOutDir: true, rollupOptions: { input: path.join(webDir, 'e2e/harness/genericTable.html') } },
});
const server = await preview({ root: webDir, configFile: path.join(webDir, 'vite.config.ts'), logLevel: 'warn', build: { outDir }, preview: { host: '127.0.0.1', port: 0 } });
const address = server.httpServer.address();
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--headless', '--no-sandbox', '--disable-gpu'] });
const fmt = (s) => `p50 ${s.p50.toFixed(2)} ms, p95 ${s.p95.toFixed(2)} ms, max ${s.max.toFixed(2)} ms`;
try {
  const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
  const page = await context.newPage();
  const loadStart = Date.now();
  await page.goto(`http://127.0.0.1:${address.port}/e2e/harness/genericTable.html?rows=${ROWS}`);
  await page.evaluate(() => window.genericTableHarnessReady);
  await page.locator('td[data-item-id]').first().waitFor();
  console.log(`load average at the start: ${os.loadavg().map((l) => l.toFixed(1)).join(' ')} on ${os.cpus().length} cores`);
  console.log(`${ROWS} rows cached and the table shown in ${Date.now() - loadStart} ms (page load included)`);

  for (const step of STEPS) {
    const r = await page.evaluate((px) => window.genericTableHarness.scrollBench(px), step);
    console.log(`scroll top to bottom, ${step} px per frame: ${r.frames} frames; work per frame ${fmt(r.work)} (script ${fmt(r.script)}; style and layout ${fmt(r.layout)}); between frames ${fmt(r.intervals)}; ${r.rendered} rows in the DOM at the bottom (last index ${r.lastIndex})`);
  }

  // One cell change: which rows render again.
  await page.evaluate(() => {
    const grid = document.querySelector('[data-table-grid]');
    grid.scrollTop = 0;
  });
  await page.waitForTimeout(200);
  const edit = await page.evaluate(async () => {
    const h = window.genericTableHarness;
    h.countRenders();
    const t0 = performance.now();
    h.edit('d3', { Name: 'Changé' });
    await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
    return { ms: performance.now() - t0, renders: h.renders() };
  });
  console.log(`one cell change: rows re-rendered ${JSON.stringify(edit.renders)} (${edit.ms.toFixed(1)} ms to two frames later)`);

  // A pointer drag of the cell selection from row 2 to row 9 over two columns.
  await page.keyboard.press('Tab');
  const box = async (id, field) => page.locator(`td[data-item-id="${id}"][data-field="${field}"]`).boundingBox();
  const from = await box('d2', 'Code');
  await page.mouse.move(from.x + 5, from.y + 5);
  await page.mouse.down();
  await page.evaluate(() => window.genericTableHarness.countRenders());
  const perMove = [];
  for (let row = 3; row <= 9; row++) {
    const to = await box(`d${row}`, 'Name');
    await page.mouse.move(to.x + 5, to.y + 5);
    await page.waitForTimeout(30);
    const renders = await page.evaluate(() => {
      const r = window.genericTableHarness.renders();
      window.genericTableHarness.countRenders();
      return r;
    });
    perMove.push(Object.keys(renders).sort((a, b) => Number(a.slice(1)) - Number(b.slice(1))).join(','));
  }
  await page.mouse.up();
  console.log(`drag of the cell selection, rows re-rendered at each move onto the next row: ${perMove.map((m) => `[${m}]`).join(' ')}`);
} finally {
  await browser.close();
  await server.close();
}
