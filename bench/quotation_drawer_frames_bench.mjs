// The lines drawer of the quotation sheet over a quotation of 1,000 lines in three levels, in
// headless Chromium against the devserver on the sales harness page (React's production build
// served by Vite): the renderer main thread's work in each frame while the drawer opens (the
// handle's toggle, its slide and the line table's first draw), then while the table, every
// parent opened, scrolls one row a frame from top to bottom. Run from the repository after
// building both trees: `node bench/quotation_drawer_frames_bench.mjs` (BENCH_RUNS, BENCH_LINES,
// BENCH_SETTLE_MS). BENCH_TREES=/path/a,/path/b adds the page of other work trees (each with
// its web/node_modules) as variants, run alternately with this one's against the same
// devserver, so that a change is compared with what it replaces under the same load;
// BENCH_STYLES (below) does the same for a style sheet; BENCH_DETAIL=1 names where the
// opening's and the scrolling's main-thread time went (the opening's frames over 16.7 ms of
// CPU with their tasks, and the steps of the scroll's long tasks); BENCH_PIPELINE=1 splits one more scroll
// by stage (frame_pipeline.mjs); BENCH_LAYERS=1 lists the page's composited layers and the
// elements that own them once every line is open; BENCH_POINTER=grid rests the pointer over
// the middle of the grid while it scrolls, as under a wheel (the rows pass under it, so its
// hover moves from row to row), where by default it stays on the toolbar's last click.
// BENCH_PROFILE=1 samples the script of one more scroll and names the functions that took
// most of it by their own time (the page's, React's and the browser's DOM calls apart);
// BENCH_SCREENSHOT=<path> shoots the drawer scrolled in the first run (see below).
// The scrolling also gives the frame clock (the frames' own time stamps, in whole display
// frames): how many frames the page missed, apart from how late in its frame a callback ran.
import os from 'node:os';
import path from 'node:path';
import { describePipeline, framePipeline } from './frame_pipeline.mjs';
import { describeFrames, frameWork, pct } from './frame_work.mjs';
import { openSignedInSalesHarness, repo, startPageBenchServers, webRequire } from './page_bench_servers.mjs';
const { chromium } = webRequire('playwright-core');

const RUNS = Math.max(1, Number(process.env.BENCH_RUNS ?? 3));
const LINES = Number(process.env.BENCH_LINES ?? 1000);
const DETAIL = process.env.BENCH_DETAIL === '1';
// BENCH_SCROLL=0: the opening only.
const SCROLL = process.env.BENCH_SCROLL !== '0';
const PIPELINE = process.env.BENCH_PIPELINE === '1';
const LAYERS = process.env.BENCH_LAYERS === '1';
const POINTER_ON_GRID = process.env.BENCH_POINTER === 'grid';
const PROFILE = process.env.BENCH_PROFILE === '1';
const SCREENSHOT = process.env.BENCH_SCREENSHOT ?? '';

/** `work` on `page` under the script profiler: the functions of most own time, in ms. */
const profiled = async (page, work) => {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
  await cdp.send('Profiler.start');
  await work();
  const { profile } = await cdp.send('Profiler.stop');
  await cdp.detach();
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const self = new Map();
  const dt = profile.timeDeltas;
  profile.samples.forEach((id, i) => {
    const { callFrame: f } = byId.get(id);
    // The samples of no script: the thread idle, or in the browser's own work.
    if (['(root)', '(idle)', '(program)'].includes(f.functionName)) return;
    // A function of no file is the scroll loop itself, with the style and layout its writes of scrollTop force.
    const name = !f.url && !f.functionName ? '(the scroll loop)' : `${f.functionName || '(anonymous)'} ${f.url ? `${f.url.replace(/^.*\/(src|node_modules)\//, '').replace(/\?.*$/, '')}:${f.lineNumber + 1}` : ''}`.trim();
    self.set(name, (self.get(name) ?? 0) + (dt[i + 1] ?? 0) / 1000);
  });
  return [...self.entries()].sort((a, b) => b[1] - a[1]).slice(0, 15).map(([n, ms]) => `${n} ${ms.toFixed(0)}`).join('\n          ');
};

const trees = (process.env.BENCH_TREES ?? '').split(',').filter(Boolean).map((t) => path.resolve(t));
const { origin, otherOrigins, port, password, close } = await startPageBenchServers({
  demo: 'small',
  cacheName: 'vorlane-drawer-frames-bench-vite',
  otherWebDirs: trees.map((t) => path.join(t, 'web')),
});
// BENCH_STYLES='name=css|name=css' adds variants of this tree's page with a style sheet of
// their own, to weigh a rule (a layer for the scroll area, a containment) before building it.
const styles = (process.env.BENCH_STYLES ?? '')
  .split('|')
  .filter(Boolean)
  .map((entry) => ({ name: entry.slice(0, entry.indexOf('=')), css: entry.slice(entry.indexOf('=') + 1) }));
const variants = [
  { name: path.basename(repo), origin },
  ...trees.map((t, i) => ({ name: path.basename(t), origin: otherOrigins[i] })),
  ...styles.map(({ name, css }) => ({ name, origin, css })),
];
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--headless', '--no-sandbox', '--disable-gpu'] });

/** The event names that took most of the frames' time, in ms. */
const topNames = (byName) =>
  Object.entries(byName)
    .filter(([n]) => !['RunTask', 'ThreadControllerImpl::RunTask', 'FireAnimationFrame', 'FunctionCall', 'v8.run', 'EventDispatch'].includes(n))
    .sort((a, b) => b[1] - a[1])
    .slice(0, 10)
    .map(([n, ms]) => `${n} ${ms.toFixed(1)}`)
    .join(', ');

/**
 * Each frame of `events` (a frameWork trace) over 16.7 ms of main-thread CPU (thread time, as
 * the frames' figures count it: on a loaded machine wall time also counts the waits for a
 * core): its number, CPU and wall time, what took it (CPU per event name), the elements each
 * style pass restyled, and its tasks over 1 ms (CPU, and what started each).
 */
const longFrames = (events) => {
  const starts = [];
  for (const e of events) if (e.name === 'FireAnimationFrame' && (starts.length === 0 || e.ts - starts.at(-1) > 4000)) starts.push(e.ts);
  const cpuOf = (e) => (e.tdur ?? e.dur) / 1000;
  const lines = [];
  for (let f = 0; f + 1 < starts.length; f++) {
    const inFrame = events.filter((e) => e.ts >= starts[f] && e.ts < starts[f + 1]);
    let end = 0;
    let busy = 0;
    let cpu = 0;
    const tasks = [];
    for (const e of inFrame) {
      if (e.name !== 'RunTask' || e.ts < end) continue;
      end = e.ts + e.dur;
      busy += e.dur / 1000;
      cpu += cpuOf(e);
      tasks.push(e);
    }
    if (cpu <= 16.7) continue;
    const byName = {};
    for (const e of inFrame) byName[e.name] = (byName[e.name] ?? 0) + cpuOf(e);
    const restyled = inFrame.filter((e) => e.name === 'UpdateLayoutTree' && e.args?.elementCount).map((e) => e.args.elementCount);
    // Script at the top of a task (nested calls not counted twice), apart from the rendering steps.
    let script = 0;
    let scriptEnd = 0;
    for (const e of inFrame) {
      if ((e.name !== 'FunctionCall' && e.name !== 'v8.run' && e.name !== 'TimerFire' && e.name !== 'FireAnimationFrame') || e.ts < scriptEnd) continue;
      scriptEnd = e.ts + e.dur;
      script += cpuOf(e);
    }
    // What started a task: its first event other than the task's own wrappers.
    const started = (task) => {
      const first = inFrame.find((e) => e !== task && e.ts >= task.ts && e.ts < task.ts + task.dur && !['RunTask', 'ThreadControllerImpl::RunTask'].includes(e.name));
      if (!first) return '?';
      const data = first.args?.data ?? {};
      const what = data.type ?? data.functionName ?? data.url?.replace(/^.*\//, '') ?? '';
      return `${first.name}${what ? ` ${what}` : ''}`;
    };
    const big = tasks.filter((t) => cpuOf(t) > 1).map((t) => `${cpuOf(t).toFixed(1)} (${started(t)})`);
    lines.push(`frame ${f} ${cpu.toFixed(1)} ms CPU (${busy.toFixed(0)} wall): script ${script.toFixed(1)}, ${topNames(byName)}${restyled.length ? `; restyled ${restyled.join(' + ')} elements` : ''}; tasks over 1 ms: ${big.join(', ')}`);
  }
  return lines;
};

// The steps of a frame's task, by the trace events that hold them (nested events counted in
// their own step: a forced style or layout inside script counts as style or layout).
const STEPS = [
  ['hit test', ['HitTest']],
  ['scroll handlers', ['EventDispatch']],
  ['style', ['UpdateLayoutTree']],
  ['layout', ['Layout']],
  ['prepaint', ['PrePaint']],
  ['paint', ['Paint']],
  ['layerize', ['Layerize']],
  ['commit', ['Commit']],
];
const NESTED = new Set(['UpdateLayoutTree', 'Layout']);

/**
 * The scroll's tasks over 16.7 ms of main-thread CPU, taken whole (a frame's task starts with
 * the scroll event and runs past the next animation callbacks, so cutting the trace at those
 * splits it): their number, and the mean milliseconds of each step in them, with the elements
 * each style pass restyled, the objects each layout laid out and the rows each paint drew.
 */
const longTasks = (events) => {
  const tasks = [];
  let end = 0;
  for (const e of events) {
    if (e.name !== 'RunTask' || e.ts < end) continue;
    end = e.ts + e.dur;
    if ((e.tdur ?? e.dur) / 1000 > 16.7) tasks.push(e);
  }
  if (tasks.length === 0) return 'no task over 16.7 ms';
  const sums = Object.fromEntries(STEPS.map(([step]) => [step, 0]));
  let cpu = 0;
  let restyled = 0;
  let laidOut = 0;
  let rowsPainted = 0;
  let i = 0;
  for (const task of tasks) {
    cpu += (task.tdur ?? task.dur) / 1000;
    while (i < events.length && events[i].ts < task.ts) i++;
    // Per step, the top-level events of it only, but style and layout also where script forced them.
    const stepEnds = new Map();
    for (let j = i; j < events.length && events[j].ts < task.ts + task.dur; j++) {
      const e = events[j];
      const step = STEPS.find(([, names]) => names.includes(e.name))?.[0];
      if (e.name === 'Paint' && /^TR\b/.test(e.args?.data?.nodeName ?? '')) rowsPainted++;
      if (e.name === 'UpdateLayoutTree') restyled += e.args?.elementCount ?? 0;
      if (e.name === 'Layout') laidOut += e.args?.beginData?.dirtyObjects ?? 0;
      if (!step || (!NESTED.has(e.name) && e.ts < (stepEnds.get(step) ?? 0))) continue;
      stepEnds.set(step, e.ts + e.dur);
      sums[step] += (e.tdur ?? e.dur) / 1000;
    }
  }
  const n = tasks.length;
  const steps = STEPS.map(([step]) => `${step} ${(sums[step] / n).toFixed(1)}`).join(', ');
  return `${n} tasks over 16.7 ms, mean ${(cpu / n).toFixed(1)} ms: ${steps}; a task restyled ${(restyled / n).toFixed(0)} elements, laid out ${(laidOut / n).toFixed(0)} objects, painted ${(rowsPainted / n).toFixed(1)} rows`;
};

/** The page's composited layers as the compositor last received them: size, whether it draws, and the element that owns it. */
const compositedLayers = async (page) => {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('DOM.getDocument', { depth: -1 });
  let layers = [];
  cdp.on('LayerTree.layerTreeDidChange', (e) => {
    if (e.layers) layers = e.layers;
  });
  await cdp.send('LayerTree.enable');
  // A frame that changes nothing on screen still sends the tree.
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  await page.waitForTimeout(200);
  const lines = [];
  for (const layer of layers) {
    let owner = '(no element)';
    if (layer.backendNodeId) {
      const { object } = await cdp.send('DOM.resolveNode', { backendNodeId: layer.backendNodeId });
      const { result } = await cdp.send('Runtime.callFunctionOn', {
        objectId: object.objectId,
        returnByValue: true,
        functionDeclaration: `function () {
          if (!(this instanceof Element)) return this.nodeName;
          const data = [...this.attributes].filter((a) => a.name.startsWith('data-')).map((a) => a.name).join(' ');
          return this.tagName.toLowerCase() + [...this.classList].slice(0, 3).map((c) => '.' + c).join('') + (data ? ' [' + data + ']' : '');
        }`,
      });
      owner = result.value;
    }
    lines.push(`${layer.width}×${layer.height}${layer.drawsContent ? '' : ' (draws nothing)'} ${owner}`);
  }
  await cdp.detach();
  return lines;
};

const pooled = new Map(variants.map((v) => [v.name, { open: [], scroll: [], clock: [] }]));
try {
  console.log(`load average at the start: ${os.loadavg().map((l) => l.toFixed(1)).join(' ')} on ${os.cpus().length} cores`);
  for (let round = 0; round < RUNS * variants.length; round++) {
    const run = Math.floor(round / variants.length);
    // Alternated, in the other order every other run: neither variant always goes first.
    const k = round % variants.length;
    const variant = variants[run % 2 === 0 ? k : variants.length - 1 - k];
    // Each run in a page of its own: a sheet's drawer and tree remember what the last one did.
    const page = await openSignedInSalesHarness(browser, { origin: variant.origin, port, password, viewport: { width: 1600, height: 1000 } });
    if (round === 0) console.log('signed in');
    if (variant.css) await page.addStyleTag({ content: variant.css });
    // A saved quotation given its lines in the page, as if loaded with it: composites of
    // three levels (a composite, four pieces and a composite of four pieces and a composite
    // of four pieces), the rest plain root lines.
    const quotation = await page.evaluate(
      async ({ n, run }) => {
        const p = window.salesPieces;
        const quotations = await p.fetch('quotation', 10);
        const q = quotations[run % quotations.length];
        await p.load('quotation', [q.Id]);
        let made = 0;
        const key = (i) => `c${String(i).padStart(3, '0')}`;
        const line = (id, parent, position, level, type) => {
          made++;
          p.cache('quotationLine', { Id: id, QuotationId: q.Id, ParentId: parent, Type: type, Label: `Ligne ${id}`, Position: key(position), Level: level, Quantity: 2, SalePrice: 15, NetPrice: 15, Amount: 30, CostPrice: 10, PurchasePrice: 8 });
        };
        const groups = Math.floor(n / 20);
        for (let g = 0; g < groups; g++) {
          const outer = `b${run}-o${g}`;
          line(outer, null, g, 0, 'O');
          for (let i = 0; i < 4; i++) line(`${outer}-p${i}`, outer, i, 1, 'P');
          line(`${outer}-m`, outer, 4, 1, 'O');
          for (let i = 0; i < 4; i++) line(`${outer}-m${i}`, `${outer}-m`, i, 2, 'P');
          line(`${outer}-i`, `${outer}-m`, 4, 2, 'O');
          for (let i = 0; i < 4; i++) line(`${outer}-i${i}`, `${outer}-i`, i, 3, 'P');
        }
        for (let i = 0; made < n; i++) line(`b${run}-r${i}`, null, groups + i, 0, 'P');
        window.screens.openSheet('quotation', q.Id);
        return { id: q.Id, made };
      },
      { n: LINES, run },
    );
    const sheet = `[data-entity-sheet="quotation-${quotation.id}"]`;
    await page.locator(`${sheet} [data-quotation-drawer-handle] [data-drawer-toggle]`).waitFor({ timeout: 60_000 });
    // The drawer's height is remembered from sheet to sheet: an open one is closed first.
    if ((await page.locator(`${sheet} [data-sheet-drawer]`).first().getAttribute('data-sheet-drawer')) === 'open') {
      await page.locator(`${sheet} [data-quotation-drawer-handle] [data-drawer-toggle]`).click();
      await page.locator(`${sheet} [data-sheet-drawer="closed"]`).first().waitFor();
    }
    // A user opens the drawer a moment after the sheet shows, when the page is idle.
    await page.waitForTimeout(Number(process.env.BENCH_SETTLE_MS ?? 1500));
    const madeAhead = await page.locator(`${sheet} [data-drawer-content="hidden"] tr[data-row-id]`).count();
    // Where the elements the opening restyles are: the rows (and per row), the rest of the table, the sidebar.
    const parts = DETAIL
      ? await page.evaluate((s) => {
          const content = document.querySelector(`${s} [data-drawer-content]`);
          if (!content) return 'no content made';
          const count = (root) => (root ? root.querySelectorAll('*').length + 1 : 0);
          const rows = [...content.querySelectorAll('tr[data-row-id]')];
          const inRows = rows.reduce((n, r) => n + count(r), 0);
          const table = content.querySelector('[data-table-grid]');
          const sidebar = content.querySelector('[data-sidebar-content]');
          return `${count(content)} elements in the content: ${inRows} in ${rows.length} rows (${rows.length ? (inRows / rows.length).toFixed(1) : 0} a row), ${count(table) - inRows} more in the table's grid, ${count(sidebar)} in the sidebar`;
        }, sheet)
      : '';
    // The drawer opening: from the toggle to the first rows drawn, and a few frames after.
    const opened = await frameWork(browser, page, () =>
      page.evaluate(async (s) => {
        const t0 = performance.now();
        document.querySelector(`${s} [data-quotation-drawer-handle] [data-drawer-toggle]`).click();
        // Rows of the open drawer, not only made: the sheet may make the drawer's content ahead, hidden.
        const shown = () => document.querySelector(`${s} [data-sheet-drawer="open"] [data-quotation-lines-drawer] tr[data-row-id]`);
        while (!shown()) await new Promise((r) => requestAnimationFrame(r));
        const drawn = performance.now() - t0;
        for (let i = 0; i < 30; i++) await new Promise((r) => requestAnimationFrame(r));
        return drawn;
      }, sheet),
    );
    const drawer = `${sheet} [data-quotation-lines-drawer]`;
    if (!SCROLL) {
      await page.context().close();
      console.log(`run ${run + 1}${variants.length > 1 ? ` [${variant.name}]` : ''} (load ${os.loadavg()[0].toFixed(1)})`);
      console.log(`  drawer opening: first rows drawn ${opened.result.toFixed(0)} ms after the toggle; frames: ${describeFrames(opened.busy)}`);
      console.log(`    main-thread CPU of its frames: ${describeFrames(opened.cpu)}`);
      if (DETAIL) {
        console.log(`    where: ${topNames(opened.byName)}; ${madeAhead} rows made before the toggle; ${parts}`);
        for (const line of longFrames(opened.events)) console.log(`    ${line}`);
      }
      pooled.get(variant.name).open.push(...opened.cpu);
      continue;
    }
    await page.locator(`${drawer} button[title="Tout déplier"]`).click();
    await page.waitForFunction((d) => document.querySelectorAll(`${d} tr[data-row-id]`).length > 20, drawer);
    await page.waitForTimeout(300);
    const layers = LAYERS ? await compositedLayers(page) : null;
    if (POINTER_ON_GRID) {
      const box = await page.locator(`${drawer} [data-table-grid]`).boundingBox();
      await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
      await page.waitForTimeout(100);
    }
    // One row a frame from the top of the grid to its bottom.
    const scrollDown = () =>
      page.evaluate(async (d) => {
        const grid = document.querySelector(`${d} [data-table-grid]`);
        grid.scrollTop = 0;
        await new Promise((r) => requestAnimationFrame(r));
        const row = grid.querySelector('tbody tr[data-row-id]').getBoundingClientRect().height;
        let frames = 0;
        // The frame clock: each frame's own time stamp, in whole display frames (a frame the
        // page missed shows as a double step).
        const clock = [];
        let last = null;
        while (grid.scrollTop + grid.clientHeight < grid.scrollHeight - 1 && frames < 5000) {
          grid.scrollTop += row;
          frames++;
          const stamp = await new Promise((r) => requestAnimationFrame(r));
          if (last !== null) clock.push(stamp - last);
          last = stamp;
        }
        return { frames, clock: clock.slice(1).sort((a, b) => a - b) };
      }, drawer);
    const scrolled = await frameWork(browser, page, scrollDown);
    // BENCH_PIPELINE=1: one more scroll, traced with the compositor's categories and split into
    // the main thread's phases, the compositor thread, the raster workers and the display.
    const pipeline = PIPELINE ? describePipeline(await framePipeline(browser, page, scrollDown)) : null;
    const profile = PROFILE ? await profiled(page, scrollDown) : null;
    // BENCH_SCREENSHOT=<path>: the drawer scrolled 80 rows down a row a frame, taken at once
    // (the rows still in their scrolling order) and again at rest (<path>-scrolling.png, -rest.png).
    if (SCREENSHOT && run === 0) {
      await page.evaluate(async (d) => {
        const grid = document.querySelector(`${d} [data-table-grid]`);
        grid.scrollTop = 0;
        await new Promise((r) => setTimeout(r, 400));
        const row = grid.querySelector('tbody tr[data-row-id]').getBoundingClientRect().height;
        for (let i = 0; i < 80; i++) {
          grid.scrollTop += row;
          await new Promise((r) => requestAnimationFrame(r));
        }
      }, drawer);
      await page.screenshot({ path: `${SCREENSHOT}-scrolling.png` });
      await page.waitForTimeout(500);
      await page.screenshot({ path: `${SCREENSHOT}-rest.png` });
    }
    await page.context().close();
    console.log(`run ${run + 1}${variants.length > 1 ? ` [${variant.name}]` : ''}: quotation of ${quotation.made} lines (load ${os.loadavg()[0].toFixed(1)})`);
    console.log(`  drawer opening: first rows drawn ${opened.result.toFixed(0)} ms after the toggle; frames: ${describeFrames(opened.busy)}`);
    console.log(`    main-thread CPU of its frames: ${describeFrames(opened.cpu)}`);
    if (DETAIL) {
      console.log(`    where: ${topNames(opened.byName)}; ${madeAhead} rows made before the toggle; ${parts}`);
      for (const line of longFrames(opened.events)) console.log(`    ${line}`);
    }
    const { clock } = scrolled.result;
    console.log(`  scrolling every line opened (${scrolled.result.frames} rows): frames: ${describeFrames(scrolled.busy)}`);
    console.log(`    frame clock: p95 ${pct(clock, 0.95).toFixed(1)} ms, max ${clock.at(-1).toFixed(1)} ms, ${clock.filter((f) => f >= 25).length} of ${clock.length} frames missed`);
    console.log(`    main-thread CPU of its frames: ${describeFrames(scrolled.cpu)}`);
    if (DETAIL) console.log(`    where: ${topNames(scrolled.byName)}`);
    if (DETAIL) console.log(`    its long tasks: ${longTasks(scrolled.events)}`);
    if (pipeline) console.log(`    every stage of the frame (one more scroll):\n          ${pipeline}`);
    if (profile) console.log(`    script of one more scroll, by own time (ms):\n          ${profile}`);
    if (layers) console.log(`    ${layers.length} composited layers:\n${layers.map((l) => `      ${l}`).join('\n')}`);
    pooled.get(variant.name).open.push(...opened.cpu);
    pooled.get(variant.name).scroll.push(...scrolled.cpu);
    pooled.get(variant.name).clock.push(...clock);
  }
  if (variants.length > 1)
    for (const [name, { open, scroll, clock }] of pooled) {
      console.log(`[${name}] all runs, main-thread CPU: opening ${describeFrames(open.sort((a, b) => a - b))}`);
      console.log(`[${name}]                         scrolling ${describeFrames(scroll.sort((a, b) => a - b))}`);
      if (clock.length) console.log(`[${name}]                         scrolling frame clock: ${clock.filter((f) => f >= 25).length} of ${clock.length} frames missed`);
    }
  console.log(`load average at the end: ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}`);
} finally {
  await browser.close();
  await close();
}
