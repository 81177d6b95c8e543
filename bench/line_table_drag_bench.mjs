// A drag across the rows of a 500-line quotation in the line table, in headless Chromium with
// React's production build: the frames while the pointer crosses every row (the grid scrolled
// so each row is under the pointer in turn), the time the page spends in each pointer move,
// and what a move over the same row and level zone writes into the shared drag state.
// Run from web/: `node ../bench/line_table_drag_bench.mjs` (after building the WebAssembly core).
// BENCH_AB_ROOT=<another checkout's web/ folder>: the same runs alternated on that checkout's
// page (its own server and browser), for a before/after in one run at the same load; it
// takes this checkout's WebAssembly core unless VORLANE_WASM_DIR says otherwise. The traced
// pass ends with one more scroll whose frames are split into the main thread's phases, the
// compositor thread, the raster workers and the display compositor (frame_pipeline.mjs).
// Scroll and drag intervals are given twice: as read in each frame's callback (which also
// counts how late in its display frame the callback ran) and as the frame clock (the frames'
// own time stamps, in whole display frames: a frame the page missed shows as a double step).
import { writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { describePipeline, framePipeline } from './frame_pipeline.mjs';
import { pct, frameWork as traceFrames } from './frame_work.mjs';

const webDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../web');
const require = createRequire(path.join(webDir, 'package.json'));
const { createServer } = await import(require.resolve('vite'));
const { chromium } = require('playwright-core');

const LINES = Number(process.env.BENCH_LINES ?? 500);
const RUNS = Number(process.env.BENCH_RUNS ?? 3);
// BENCH_PROFILE=1: where each frame's main-thread time goes (trace events by self time, and the
// page's own functions by self time), for the scroll alone and for the drag.
const PROFILE = Boolean(process.env.BENCH_PROFILE);

// React's production build, as the shipped page runs it: without this the dependency bundles and
// the JSX transform take React's development build, which checks and logs every render.
process.env.NODE_ENV = 'production';
process.env.VORLANE_WASM_DIR ??= path.resolve(webDir, '../build-wasm/wasm');
const AB_ROOT = process.env.BENCH_AB_ROOT ? path.resolve(process.env.BENCH_AB_ROOT) : null;
const servers = [];
async function serve(root) {
  const vite = await createServer({ mode: 'production', define: { 'process.env.NODE_ENV': '"production"' }, optimizeDeps: { force: true }, cacheDir: path.join(os.tmpdir(), `vorlane-line-table-bench-vite-${servers.length}`), root, configFile: path.join(root, 'vite.config.ts'), logLevel: 'warn', server: { host: '127.0.0.1', port: 0, hmr: false } });
  await vite.listen();
  servers.push(vite);
  return vite.httpServer.address().port;
}
const launch = () => chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--headless', '--no-sandbox', '--disable-gpu'] });
let traces = 0;
const TRACE_CATEGORIES = ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'v8.execute', 'blink', 'cc'];
/** Self time of the renderer main thread's trace events, and of the page's functions, over `work`. */
async function profiled(browser, page, cdp, work) {
  if (!PROFILE) return { result: await work(), report: '' };
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
  await browser.startTracing(page, { categories: TRACE_CATEGORIES });
  await cdp.send('Profiler.start');
  const result = await work();
  const { profile } = await cdp.send('Profiler.stop');
  const raw = await browser.stopTracing();
  if (process.env.BENCH_TRACE_DIR) writeFileSync(path.join(process.env.BENCH_TRACE_DIR, `trace-${++traces}.json`), raw);
  const trace = JSON.parse(raw.toString());
  const events = trace.traceEvents ?? trace;
  const main = events.find((e) => e.ph === 'M' && e.name === 'thread_name' && e.args?.name === 'CrRendererMain');
  const spans = events.filter((e) => main && e.pid === main.pid && e.tid === main.tid && e.ph === 'X' && e.dur > 0).sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  const self = new Map();
  const stack = [];
  for (const e of spans) {
    while (stack.length > 0 && stack.at(-1).ts + stack.at(-1).dur <= e.ts) stack.pop();
    const parent = stack.at(-1);
    if (parent) self.set(parent.name, (self.get(parent.name) ?? 0) - e.dur);
    self.set(e.name, (self.get(e.name) ?? 0) + e.dur);
    stack.push(e);
  }
  const frames = result.crossed;
  const traceTop = [...self].sort((a, b) => b[1] - a[1]).slice(0, 14).map(([k, v]) => `${(v / 1000 / frames).toFixed(2)} ms  ${k}`);
  const fn = new Map();
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  profile.samples.forEach((id, i) => {
    const n = byId.get(id);
    const key = `${n.callFrame.functionName || '(anon)'} ${n.callFrame.url.split('/').pop().split('?')[0]}:${n.callFrame.lineNumber + 1}`;
    fn.set(key, (fn.get(key) ?? 0) + (profile.timeDeltas[i] ?? 0) / 1000);
  });
  const fnTop = [...fn].sort((a, b) => b[1] - a[1]).slice(0, 22).map(([k, v]) => `${(v / frames).toFixed(2)} ms  ${k}`);
  return { result, report: `          trace events, self time a frame:\n            ${traceTop.join('\n            ')}\n          functions, self time a frame:\n            ${fnTop.join('\n            ')}` };
}
/** The renderer main thread's busy time in each frame of `work`, from a light trace. */
const frameWork = (browser, page, work) => traceFrames(browser, page, work);

/** A browser on the line table harness of the checkout at `root`, every parent opened. */
async function openSide(label, root) {
  const port = await serve(root);
  const browser = await launch();
  const page = await browser.newPage({ viewport: { width: 1700, height: 900 } });
  await page.goto(`http://127.0.0.1:${port}/e2e/harness/lineTable.html?lines=${LINES}`);
  await page.evaluate(() => window.lineHarnessReady);
  await page.locator('[data-testid=lines-table] tr[data-row-id]').first().waitFor({ timeout: 120_000 });
  // Every parent opened ("Tout déplier").
  await page.locator('[data-testid=lines-table] button[title="Tout déplier"]').click();
  await page.waitForFunction((n) => document.querySelector('[data-testid=lines-table] [data-table-grid]').scrollHeight > n * 20, LINES);
  const visible = await page.evaluate(() => window.lineHarness.lines.length);

  const handle = await page.locator('[data-testid=lines-table] tr[data-row-id="g0"] [data-dnd-handle]').boundingBox();
  const table = await page.locator('[data-testid=lines-table] table').boundingBox();
  const grid = await page.locator('[data-testid=lines-table] [data-table-grid]').boundingBox();
  const pointerY = grid.y + 60;
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  return { label, browser, page, cdp, visible, handle, table, pointerY };
}

/** One run on one side; the run after the last is the traced one. False when there is none. */
async function runOnce({ label, browser, page, cdp, visible, handle, table, pointerY }, run) {
  const tracedPass = run === RUNS;
  if (tracedPass && PROFILE) return false;
  const tag = AB_ROOT ? ` [${label}]` : '';
  // Frames and pointer moves while the rows pass under the pointer, one row a frame: the grid
  // scrolls under a still pointer, then at the end of the grid the pointer goes down the rest.
  const cross = (dragging) =>
    page.evaluate(
      async ({ x, y, rowsToCross, dragging }) => {
        const grid = document.querySelector('[data-testid=lines-table] [data-table-grid]');
        grid.scrollTop = 0;
        await new Promise((r) => requestAnimationFrame(r));
        const frames = [];
        const moves = [];
        const offsets = [100, 170, 250, 320];
        const bottom = grid.getBoundingClientRect().bottom - 4;
        let pointerY = y;
        let last = performance.now();
        // The frame clock: each animation frame's own time stamp, the start of the display
        // frame it was run for. The time read in the callback also counts how late in its
        // frame the callback ran; these only step by whole display frames, so a frame the
        // page missed shows as a double step.
        const clock = [];
        let lastStamp = null;
        const rowHeight = grid.querySelector('tbody tr[data-row-id]').getBoundingClientRect().height;
        for (let crossed = 0; crossed < rowsToCross; crossed++) {
          if (grid.scrollTop + grid.clientHeight < grid.scrollHeight - 1) grid.scrollTop += rowHeight;
          else if (pointerY + rowHeight < bottom) pointerY += rowHeight;
          else break;
          const t0 = performance.now();
          if (dragging) window.dispatchEvent(new PointerEvent('pointermove', { clientX: x + offsets[crossed % 4], clientY: pointerY, pointerId: 1, bubbles: true }));
          moves.push(performance.now() - t0);
          const stamp = await new Promise((r) => requestAnimationFrame(r));
          const now = performance.now();
          frames.push(now - last);
          if (lastStamp !== null) clock.push(stamp - lastStamp);
          lastStamp = stamp;
          last = now;
        }
        return { frames: frames.slice(1), clock: clock.slice(1), moves, crossed: frames.length };
      },
      { x: table.x, y: pointerY, rowsToCross: visible, dragging },
    );
  const taskMs = async (work) => {
    const metric = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value * 1000;
    const before = await metric();
    const result = await work();
    return { ...result, taskMs: (await metric()) - before };
  };
  if (tracedPass) {
    const work = (busy) =>
      `median ${pct(busy, 0.5).toFixed(1)} ms, p90 ${pct(busy, 0.9).toFixed(1)} ms, p95 ${pct(busy, 0.95).toFixed(1)} ms, max ${busy.at(-1).toFixed(1)} ms, ${busy.filter((b) => b > 16.7).length} of ${busy.length} over 16.7 ms`;
    const scrolled = await frameWork(browser, page, () => cross(false));
    await page.evaluate(async () => {
      document.querySelector('[data-testid=lines-table] [data-table-grid]').scrollTop = 0;
      await new Promise((r) => requestAnimationFrame(r));
    });
    await page.mouse.move(handle.x + handle.width / 2, handle.y + handle.height / 2);
    await page.mouse.down();
    const dragged = await frameWork(browser, page, () => cross(true));
    await page.keyboard.press('Escape');
    await page.mouse.up();
    console.log(`main-thread work in each frame (one more crossing of each, traced)${tag}:`);
    console.log(`        scrolling alone: ${work(scrolled.busy)}`);
    console.log(`        dragging a row:  ${work(dragged.busy)}`);
    // The same frames' thread time: on a loaded machine wall time also counts waiting for a core.
    console.log(`      main-thread CPU in each frame: scrolling alone ${work(scrolled.cpu)}`);
    console.log(`                                     dragging a row  ${work(dragged.cpu)}`);
    // One more scroll under a trace of the compositor's stages: a frame can arrive late with
    // little main-thread work when raster or the display compositor runs long.
    const pipeline = await framePipeline(browser, page, () => cross(false));
    console.log(`      scrolling alone, every stage of the frame (one more crossing, traced with the compositor's categories)${tag}:\n          ${describePipeline(pipeline)}`);
    return false;
  }
  const { result: scrollOnly, report: scrollReport } = await profiled(browser, page, cdp, () => taskMs(() => cross(false)));
  await page.evaluate(async () => {
    document.querySelector('[data-testid=lines-table] [data-table-grid]').scrollTop = 0;
    await new Promise((r) => requestAnimationFrame(r));
  });
  await page.mouse.move(handle.x + handle.width / 2, handle.y + handle.height / 2);
  await page.mouse.down();
  const { result, report: dragReport } = await profiled(browser, page, cdp, () => taskMs(() => cross(true)));
  // Moves over the same row and level zone: only the pointer may change.
  const same = await page.evaluate(
    async ({ x, y }) => {
      const move = (i) => window.dispatchEvent(new PointerEvent('pointermove', { clientX: x + 100 + (i % 20), clientY: y + (i % 3), pointerId: 1, bubbles: true }));
      // The first move lands on this row and zone.
      move(0);
      await new Promise((r) => requestAnimationFrame(r));
      const watch = window.lineHarness.watchDrag();
      const tbody = document.querySelector('[data-testid=lines-table] tbody');
      const mutations = [];
      const observer = new MutationObserver((records) => mutations.push(...records));
      observer.observe(tbody, { subtree: true, childList: true, attributes: true, characterData: true });
      for (let i = 1; i <= 40; i++) {
        move(i);
        await new Promise((r) => requestAnimationFrame(r));
      }
      observer.disconnect();
      const changes = watch.stop();
      const keys = new Set(changes.flat());
      return { changes: changes.length, keys: [...keys].sort(), rowMutations: mutations.length };
    },
    { x: table.x, y: pointerY },
  );
  await page.keyboard.press('Escape');
  await page.mouse.up();
  const summary = (r) => {
    const frames = [...r.frames].sort((a, b) => a - b);
    const over = frames.filter((f) => f > 16.7).length;
    const clock = [...r.clock].sort((a, b) => a - b);
    // A display frame at 60 Hz is 16.7 ms; a step of 1.5 frames or more is a frame missed.
    const missed = clock.filter((f) => f >= 25).length;
    return `frames median ${pct(frames, 0.5).toFixed(1)} ms, p95 ${pct(frames, 0.95).toFixed(1)} ms, max ${frames.at(-1).toFixed(1)} ms, ${over} of ${frames.length} over 16.7 ms; frame clock p95 ${pct(clock, 0.95).toFixed(1)} ms, max ${clock.at(-1).toFixed(1)} ms, ${missed} of ${clock.length} frames missed; main-thread tasks ${(r.taskMs / r.crossed).toFixed(1)} ms a frame`;
  };
  const moves = [...result.moves].sort((a, b) => a - b);
  console.log(`run ${run + 1}${tag}: ${result.crossed} rows crossed of ${visible} lines (all expanded)`);
  console.log(`        scrolling alone (no drag): ${summary(scrollOnly)}`);
  console.log(`        dragging a row:            ${summary(result)}; each pointer move handled in median ${pct(moves, 0.5).toFixed(2)} ms, p95 ${pct(moves, 0.95).toFixed(2)} ms`);
  if (PROFILE) console.log(`        scrolling alone:\n${scrollReport}\n        dragging:\n${dragReport}`);
  console.log(`        40 more moves over the same row and level zone: ${same.changes} drag-state changes, keys changed: ${same.keys.join(', ') || 'none'}; row DOM mutations over the 40: ${same.rowMutations}`);
  return true;
}

const sides = [];
try {
  sides.push(await openSide('this checkout', webDir));
  if (AB_ROOT) sides.push(await openSide(AB_ROOT, AB_ROOT));
  console.log(`load average at the start: ${os.loadavg().map((l) => l.toFixed(1)).join(' ')} on ${os.cpus().length} cores`);
  // The runs, alternated between the sides, then one more under a light trace for the main
  // thread's work in each frame.
  for (let run = 0; run <= RUNS; run++) {
    let more = true;
    for (const side of sides) more = (await runOnce(side, run)) && more;
    if (!more) break;
  }
  console.log(`load average at the end: ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}`);
} finally {
  for (const side of sides) await side.browser.close();
  for (const vite of servers) await vite.close();
}
