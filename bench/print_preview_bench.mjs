// The print preview in headless Chromium on its harness page (web/e2e/harness/printPreview.html):
// a line table of 5,000 rows measured and paginated until it is stable (time from the page's
// start to the last change of its pages), the same for one line of 1,800 words, and a preview
// of 200 pages scrolled from top to bottom, next to an empty scroller as tall scrolled the same
// way, the floor of the machine at that moment. The harness carries the application's fonts,
// as the application does. Run from the repository: `node bench/print_preview_bench.mjs`.
// BENCH_ROWS, BENCH_PAGES and BENCH_STEP_PX change the run, BENCH_PARTS=rows or
// BENCH_PARTS=scroll runs one part; BENCH_OUT_DIR keeps the build in that folder and
// BENCH_SKIP_BUILD=1 serves what is there, so that two builds can be measured in turn under the
// same load.
//
// A scroll is judged by its frames, not by the spread of the time between them: on a 60 Hz
// clock that time cannot fall below one frame, so its p95 sits at 16.7 ms plus the clock's
// jitter even for an empty page. What a budget of one frame means is that the page's work for a
// frame fits in it, so the bench gives (1) the frames that missed their deadline, a gap between
// two frames longer than one frame and a half (the frame period is the empty scroller's median
// gap), and (2) from Chromium's trace, the main thread's work between two frame starts: the
// time the renderer's main thread spent in tasks, whose p95 and count over 16.7 ms say whether
// the page itself is what takes the frame.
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
const PARTS = (process.env.BENCH_PARTS ?? 'rows,scroll').split(',');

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
// The renderer's main thread in a trace of light categories: the start of each of its frames and
// its top-level tasks. A frame's work is the time spent in tasks that began between its start
// and the next frame's: scripts, style, layout, paint and the commit to the compositor, as one.
const TRACE_CATEGORIES = ['toplevel', 'disabled-by-default-devtools.timeline.frame'];
function workPerFrame(trace) {
  const events = JSON.parse(trace.toString()).traceEvents;
  const thread = (e) => `${e.pid}:${e.tid}`;
  const starts = new Map();
  for (const e of events) if (e.name === 'BeginMainThreadFrame') starts.set(thread(e), (starts.get(thread(e)) ?? 0) + 1);
  const main = [...starts].sort((a, b) => b[1] - a[1])[0]?.[0];
  const frameStarts = events.filter((e) => thread(e) === main && e.name === 'BeginMainThreadFrame').map((e) => e.ts).sort((a, b) => a - b);
  const tasks = events
    .filter((e) => thread(e) === main && e.ph === 'X' && e.name === 'ThreadControllerImpl::RunTask')
    .sort((a, b) => a.ts - b.ts);
  const work = new Array(Math.max(0, frameStarts.length - 1)).fill(0);
  const cpu = new Array(work.length).fill(0);
  let k = 0;
  let end = -Infinity;
  for (const task of tasks) {
    if (task.ts < end) continue; // a task run inside another
    end = task.ts + task.dur;
    while (k < work.length && task.ts >= frameStarts[k + 1]) k += 1;
    if (task.ts < frameStarts[0] || k >= work.length) continue;
    work[k] += task.dur / 1000;
    cpu[k] += (task.tdur ?? task.dur) / 1000;
  }
  return { work, cpu };
}
async function traced(page, run) {
  await browser.startTracing(page, { categories: TRACE_CATEGORIES });
  const intervals = await run();
  return { intervals, ...workPerFrame(await browser.stopTracing()) };
}
const FRAME_BUDGET_MS = 1000 / 60;
const spread = (values) =>
  `p50 ${quantile(values, 0.5).toFixed(2)}, p95 ${quantile(values, 0.95).toFixed(2)}, p99 ${quantile(values, 0.99).toFixed(2)}, max ${Math.max(...values).toFixed(1)} ms, ` +
  `${values.filter((w) => w > FRAME_BUDGET_MS).length} over ${FRAME_BUDGET_MS.toFixed(1)} ms`;
// The work as the wall clock saw it, and as the thread's own CPU time, which the other work of a
// shared machine does not stretch.
const frames = ({ intervals, work, cpu }, period) => {
  const missed = intervals.filter((t) => t > 1.5 * period).length;
  return (
    `${intervals.length} frames, ${missed} missed (${((100 * missed) / intervals.length).toFixed(2)} %); ` +
    `between frames p50 ${quantile(intervals, 0.5).toFixed(2)}, p95 ${quantile(intervals, 0.95).toFixed(2)}, max ${Math.max(...intervals).toFixed(1)} ms\n` +
    `    main-thread work per frame: wall ${spread(work)}; CPU ${spread(cpu)}`
  );
};
// The empty scroller scrolled as the harness scrolls the preview.
const scrollEmpty = (step) =>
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
  });
try {
  console.log(`load average at the start: ${os.loadavg().map((l) => l.toFixed(1)).join(' ')} on ${os.cpus().length} cores`);
  const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });

  if (PARTS.includes('rows')) {
  const table = await context.newPage();
  const tableMetrics = await metricsOf(context, table);
  await table.goto(`http://127.0.0.1:${port}/e2e/harness/printPreview.html?doc=rows&rows=${ROWS}`);
  await table.locator('.preview-page').first().waitFor({ timeout: 120_000 });
  const stable = await table.evaluate(() => window.printHarness.settled(1500));
  console.log(`${ROWS} rows: stable after ${stable.ms.toFixed(0)} ms from the page's start, ${stable.pages} pages`);
  console.log(`  main thread until then: ${split(await tableMetrics())}`);
  await table.close();
  // One line of 1,800 words, cut by words into rows of a page each.
  const words = await context.newPage();
  await words.goto(`http://127.0.0.1:${port}/e2e/harness/printPreview.html?doc=words`);
  await words.locator('.preview-page').first().waitFor({ timeout: 120_000 });
  const cut = await words.evaluate(() => window.printHarness.settled(1500));
  console.log(`a line of 1,800 words: stable after ${cut.ms.toFixed(0)} ms from the page's start, ${cut.pages} pages`);
  await words.close();
  }
  if (PARTS.includes('scroll')) {

  const doc = await context.newPage();
  await doc.goto(`http://127.0.0.1:${port}/e2e/harness/printPreview.html?doc=pages&pages=${PAGES}`);
  await doc.locator('.preview-page').first().waitFor({ timeout: 120_000 });
  const mounted = await doc.evaluate(() => window.printHarness.settled(1000));
  const real = await doc.locator('.preview-page:not(.preview-page-virtual)').count();
  console.log(`${PAGES} pages: stable after ${mounted.ms.toFixed(0)} ms, ${real} of ${mounted.pages} pages real at the top`);
  const height = await doc.evaluate(() => document.querySelector('.preview-container').scrollHeight);

  // The floor first: its median gap is the frame period the missed frames are counted against.
  const empty = await context.newPage();
  await empty.setContent(`<div id="s" style="height:100vh;overflow:auto"><div style="height:${height}px"></div></div>`);
  const floors = [];
  for (const px of STEPS) floors.push(await traced(empty, () => empty.evaluate(scrollEmpty, px)));
  await empty.close();
  const period = quantile(floors.flatMap((f) => f.intervals), 0.5);
  console.log(`frame period ${period.toFixed(2)} ms (the empty scroller's median gap); a frame is missed when a gap exceeds ${(1.5 * period).toFixed(1)} ms`);

  const docMetrics = await metricsOf(context, doc);
  for (const [i, px] of STEPS.entries()) {
    const before = await docMetrics();
    let out = null;
    const run = await traced(doc, async () => {
      out = await doc.evaluate((step) => window.printHarness.scrollBench(step), px);
      return out.intervals;
    });
    const after = await docMetrics();
    console.log(`scroll top to bottom, ${px} px per frame: ${frames(run, period)}; at most ${out.realMax} of ${out.total} pages real`);
    const perFrame = Object.fromEntries(Object.keys(after).map((k) => [k, (after[k] - before[k]) / out.frames]));
    console.log(`  main thread per frame, Chromium's counters: ${split(perFrame)}`);
    console.log(`  empty scroller as tall: ${frames(floors[i], period)}`);
  }
  }
  console.log(`load average at the end: ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}`);
} finally {
  await browser.close();
  await server.close();
}
