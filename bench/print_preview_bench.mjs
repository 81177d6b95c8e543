// The print preview in headless Chromium on its harness page (web/e2e/harness/printPreview.html):
// a line table of 5,000 rows measured and paginated until it is stable (time from the page's
// start to the last change of its pages), and a preview of 200 pages scrolled from top to
// bottom (the time between frames, and how many pages are real at most), next to an empty
// scroller as tall scrolled the same way, the floor of the machine at that moment. Run from the
// repository: `node bench/print_preview_bench.mjs`. BENCH_ROWS, BENCH_PAGES and BENCH_STEP_PX
// change the run; BENCH_OUT_DIR keeps the build in that folder and BENCH_SKIP_BUILD=1 serves
// what is there, so that two builds can be measured in turn under the same load.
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
const outDir = process.env.BENCH_OUT_DIR ?? path.join(os.tmpdir(), 'vorlane-print-preview-bench');
if (process.env.BENCH_SKIP_BUILD !== '1') await build({
  root: webDir,
  configFile: path.join(webDir, 'vite.config.ts'),
  logLevel: 'warn',
  build: { outDir, emptyOutDir: true, rollupOptions: { input: path.join(webDir, 'e2e/harness/printPreview.html') } },
});
const server = await preview({ root: webDir, configFile: path.join(webDir, 'vite.config.ts'), logLevel: 'warn', build: { outDir }, preview: { host: '127.0.0.1', port: 0 } });
const { port } = server.httpServer.address();
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--headless', '--no-sandbox', '--disable-gpu'] });
// The page's main-thread time from Chromium's own counters: a figure less shaken by the other
// work of a shared machine than the wall clock, split into script, style, layout and the rest.
async function metricsOf(context, page) {
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  return async () => {
    const { metrics } = await cdp.send('Performance.getMetrics');
    const m = Object.fromEntries(metrics.map((x) => [x.name, x.value * 1000]));
    return { thread: m.ThreadTime, task: m.TaskDuration, script: m.ScriptDuration, style: m.RecalcStyleDuration, layout: m.LayoutDuration };
  };
}
const split = (m) =>
  `CPU ${m.thread.toFixed(1)} ms; tasks ${m.task.toFixed(1)} ms = script ${m.script.toFixed(1)} + style ${m.style.toFixed(1)} + layout ${m.layout.toFixed(1)} + other ${(m.task - m.script - m.style - m.layout).toFixed(1)} ms`;
const quantile = (values, q) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] ?? 0;
};
try {
  console.log(`load average at the start: ${os.loadavg().map((l) => l.toFixed(1)).join(' ')} on ${os.cpus().length} cores`);
  const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });

  const table = await context.newPage();
  const tableMetrics = await metricsOf(context, table);
  await table.goto(`http://127.0.0.1:${port}/e2e/harness/printPreview.html?doc=rows&rows=${ROWS}`);
  await table.locator('.preview-page').first().waitFor({ timeout: 120_000 });
  const stable = await table.evaluate(() => window.printHarness.settled(1500));
  console.log(`${ROWS} rows: stable after ${stable.ms.toFixed(0)} ms from the page's start, ${stable.pages} pages`);
  console.log(`  main thread until then: ${split(await tableMetrics())}`);
  await table.close();

  const doc = await context.newPage();
  await doc.goto(`http://127.0.0.1:${port}/e2e/harness/printPreview.html?doc=pages&pages=${PAGES}`);
  await doc.locator('.preview-page').first().waitFor({ timeout: 120_000 });
  const mounted = await doc.evaluate(() => window.printHarness.settled(1000));
  const real = await doc.locator('.preview-page:not(.preview-page-virtual)').count();
  console.log(`${PAGES} pages: stable after ${mounted.ms.toFixed(0)} ms, ${real} of ${mounted.pages} pages real at the top`);
  const docMetrics = await metricsOf(context, doc);
  for (const px of STEPS) {
    const before = await docMetrics();
    const r = await doc.evaluate((step) => window.printHarness.scrollBench(step), px);
    const after = await docMetrics();
    console.log(
      `scroll top to bottom, ${px} px per frame: ${r.frames} frames; between frames p50 ${quantile(r.intervals, 0.5).toFixed(2)} ms, p95 ${quantile(r.intervals, 0.95).toFixed(2)} ms, max ${Math.max(...r.intervals).toFixed(2)} ms; at most ${r.realMax} of ${r.total} pages real`,
    );
    const perFrame = Object.fromEntries(Object.keys(after).map((k) => [k, (after[k] - before[k]) / r.frames]));
    console.log(`  main thread per frame: ${split(perFrame)}`);
  }

  // The floor of the machine at that moment: an empty scroller as tall, scrolled the same way.
  const height = await doc.evaluate(() => document.querySelector('.preview-container').scrollHeight);
  const empty = await context.newPage();
  await empty.setContent(`<div id="s" style="height:100vh;overflow:auto"><div style="height:${height}px"></div></div>`);
  for (const px of STEPS) {
    const intervals = await empty.evaluate(
      (step) =>
        new Promise((resolve) => {
          const s = document.getElementById('s');
          s.scrollTop = 0;
          const out = [];
          let previous = performance.now();
          const tick = () => {
            const now = performance.now();
            out.push(now - previous);
            previous = now;
            if (s.scrollTop + s.clientHeight >= s.scrollHeight - 1) return resolve(out.slice(1));
            s.scrollTop += step;
            requestAnimationFrame(tick);
          };
          requestAnimationFrame(tick);
        }),
      px,
    );
    console.log(
      `empty scroller as tall, ${px} px per frame: between frames p50 ${quantile(intervals, 0.5).toFixed(2)} ms, p95 ${quantile(intervals, 0.95).toFixed(2)} ms, max ${Math.max(...intervals).toFixed(2)} ms`,
    );
  }
  console.log(`load average at the end: ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}`);
} finally {
  await browser.close();
  await server.close();
}
