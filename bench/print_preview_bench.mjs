// The print preview in headless Chromium on its harness page (web/e2e/harness/printPreview.html):
// a line table of 5,000 rows measured and paginated until it is stable (time from the page's
// start to the last change of its pages), and a preview of 200 pages scrolled from top to
// bottom (the time between frames, and how many pages are real at most). Run from the
// repository: `node bench/print_preview_bench.mjs`. BENCH_ROWS, BENCH_PAGES and BENCH_STEP_PX
// change the run.
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const webDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../web');
const require = createRequire(path.join(webDir, 'package.json'));
const { build, preview } = await import(require.resolve('vite'));
const { chromium } = require('playwright-core');

const ROWS = Number(process.env.BENCH_ROWS ?? 5000);
const PAGES = Number(process.env.BENCH_PAGES ?? 200);
const STEPS = (process.env.BENCH_STEP_PX ?? '60,600').split(',').map(Number);

// The harness as the product ships its code: a production build, served by Vite's preview server.
const outDir = path.join(os.tmpdir(), 'vorlane-print-preview-bench');
await build({
  root: webDir,
  configFile: path.join(webDir, 'vite.config.ts'),
  logLevel: 'warn',
  build: { outDir, emptyOutDir: true, rollupOptions: { input: path.join(webDir, 'e2e/harness/printPreview.html') } },
});
const server = await preview({ root: webDir, configFile: path.join(webDir, 'vite.config.ts'), logLevel: 'warn', build: { outDir }, preview: { host: '127.0.0.1', port: 0 } });
const { port } = server.httpServer.address();
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--headless', '--no-sandbox', '--disable-gpu'] });
const quantile = (values, q) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] ?? 0;
};
try {
  console.log(`load average at the start: ${os.loadavg().map((l) => l.toFixed(1)).join(' ')} on ${os.cpus().length} cores`);
  const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });

  const table = await context.newPage();
  await table.goto(`http://127.0.0.1:${port}/e2e/harness/printPreview.html?doc=rows&rows=${ROWS}`);
  await table.locator('.preview-page').first().waitFor({ timeout: 120_000 });
  const stable = await table.evaluate(() => window.printHarness.settled(1500));
  console.log(`${ROWS} rows: stable after ${stable.ms.toFixed(0)} ms from the page's start, ${stable.pages} pages`);
  await table.close();

  const doc = await context.newPage();
  await doc.goto(`http://127.0.0.1:${port}/e2e/harness/printPreview.html?doc=pages&pages=${PAGES}`);
  await doc.locator('.preview-page').first().waitFor({ timeout: 120_000 });
  const mounted = await doc.evaluate(() => window.printHarness.settled(1000));
  const real = await doc.locator('.preview-page:not(.preview-page-virtual)').count();
  console.log(`${PAGES} pages: stable after ${mounted.ms.toFixed(0)} ms, ${real} of ${mounted.pages} pages real at the top`);
  for (const px of STEPS) {
    const r = await doc.evaluate((step) => window.printHarness.scrollBench(step), px);
    console.log(
      `scroll top to bottom, ${px} px per frame: ${r.frames} frames; between frames p50 ${quantile(r.intervals, 0.5).toFixed(2)} ms, p95 ${quantile(r.intervals, 0.95).toFixed(2)} ms, max ${Math.max(...r.intervals).toFixed(2)} ms; at most ${r.realMax} of ${r.total} pages real`,
    );
  }
} finally {
  await browser.close();
  await server.close();
}
