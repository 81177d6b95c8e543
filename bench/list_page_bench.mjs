// A list page against the devserver in headless Chromium: from opening the list's tab to its
// first page of 50 rows drawn, with the relations its columns need fetched in the same query,
// the records applied to the stores and the rows rendered (the list's store emptied before
// each run; the configuration and React's production build warm). Demo data "large".
// Run from the repository after building both trees: `node bench/list_page_bench.mjs`
// (BENCH_LIST=appointments|clients|..., BENCH_RUNS, BENCH_WARMUPS, BENCH_VIEWPORT=1600x2400: the window's size;
// a screen shorter than the page shows the rows its grid has room for; BENCH_EACH prints every run with its frames of over 50 ms).
// BENCH_AB_TREE=<work tree>: that tree's page beside this one, served by its own Vite server
// against the same devserver, and BENCH_LIST may name several lists (appointments,clients):
// the opens go round list by list and page by page, so every figure of the table printed
// comes from the same minutes of the same machine; nothing else is measured then but, with
// BENCH_CPU, each page's main-thread working time. Each open waits until both pages are idle
// (BENCH_SETTLE=0: it does not).
// What the figures hold beyond the page's own work: Playwright turns on the browser's network
// tracking for its pages, and Chromium then keeps every answer's body for it, decoding it as
// text when it arrives (ResponseBodyLoader::DidFinishLoadingBody > TextResourceDecoder::Decode in
// a trace: 1.9-2.3 ms for the appointments' answer of 372 KB, 1.1 for the clients' 145 KB at load
// 20-28 on two cores), which the page, reading the bytes for the core, never asks for.
import os from 'node:os';
import path from 'node:path';
import { openSignedInListsHarness, startPageBenchServers, webRequire } from './page_bench_servers.mjs';
const { chromium } = webRequire('playwright-core');

const LIST = process.env.BENCH_LIST ?? 'appointments';
const ENDPOINT = LIST.slice(0, -1);
const RUNS = Number(process.env.BENCH_RUNS ?? 15);
// Opens before the timed ones: the page's code is compiled by the engine's optimizing tier over
// the first ten or so opens (the first opens take half as long again).
const WARMUPS = Number(process.env.BENCH_WARMUPS ?? 10);
const ADMIN = '0b5e3f1a-6c1d-4e2a-9f00-000000000001';

// The main thread's top-level slices of a trace's renderer `pid` (all renderers when absent):
// its tasks, and the microtask checkpoints run between tasks (a promise's continuation after a
// network answer runs there, outside any task).
function mainTasks(events, pid) {
  const main = events.find((e) => e.name === 'thread_name' && e.args?.name === 'CrRendererMain' && (pid === undefined || e.pid === pid));
  const tasks = [];
  for (const e of events.filter((e) => e.pid === main?.pid && e.tid === main?.tid && e.ph === 'X' && (e.name === 'ThreadControllerImpl::RunTask' || e.name === 'BlinkScheduler_PerformMicrotaskCheckpoint')).sort((a, b) => a.ts - b.ts || b.dur - a.dur))
    if (tasks.length === 0 || e.ts >= tasks.at(-1).ts + tasks.at(-1).dur) tasks.push(e);
  return { main, tasks };
}

// Work from a start mark to its end mark (trace microseconds), in ms: the task holding the start
// mark (which opens the tab) counts from the mark on, by its share of the wall time.
function workBetween(tasks, start, end) {
  return tasks.reduce((sum, t) => {
    if (t.ts >= end || t.ts + t.dur <= start) return sum;
    const cpu = t.tdur ?? t.dur;
    return sum + (t.ts >= start ? cpu : (cpu * (t.ts + t.dur - start)) / t.dur);
  }, 0) / 1000;
}

const abTree = process.env.BENCH_AB_TREE ? path.resolve(process.env.BENCH_AB_TREE) : null;
const { origin, otherOrigins, port, token, close } = await startPageBenchServers({
  demo: 'large',
  cacheName: 'vorlane-list-bench-vite',
  otherWebDirs: abTree ? [path.join(abTree, 'web')] : [],
});
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--headless', '--no-sandbox', '--disable-gpu'] });
try {
  const [viewWidth, viewHeight] = (process.env.BENCH_VIEWPORT ?? '1600x2400').split('x').map(Number);
  const viewport = { width: viewWidth, height: viewHeight };
  const page = await openSignedInListsHarness(browser, { origin, port, token, userId: ADMIN, viewport });
  if (abTree) {
    const pages = [['this tree', page], [abTree, await openSignedInListsHarness(browser, { origin: otherOrigins[0], port, token, userId: ADMIN, viewport })]];
    const lists = LIST.split(',');
    const load = () => os.loadavg().map((l) => l.toFixed(1)).join(' ');
    console.log(`load average at the start: ${load()}`);
    const open = (p, list) => p.evaluate(([tab, endpoint]) => window.listsHarness.timeListOpen(tab, endpoint, 50), [list, list.slice(0, -1)]);
    const byCase = new Map();
    // BENCH_CPU: the main thread's working time of each timed open too, from one trace of the
    // browser over both pages (each page names its renderer with a mark): steadier than the
    // wall time on a busy machine, where two pages of the same tree differ by 10-20 ms.
    const cdp = process.env.BENCH_CPU ? await browser.newBrowserCDPSession() : null;
    const events = [];
    cdp?.on('Tracing.dataCollected', (d) => events.push(...d.value));
    // Warm-ups and timed opens alike go round every list and page in turn, the page first
    // in each round changing from round to round.
    for (let i = 0; i < RUNS + WARMUPS; i++) {
      if (cdp && i === WARMUPS) {
        await cdp.send('Tracing.start', { categories: 'toplevel,blink.user_timing', transferMode: 'ReportEvents' });
        for (const [k, [, p]] of pages.entries()) await p.evaluate((k) => performance.mark(`bench-page-${k}`), k);
      }
      for (const list of lists)
        for (const [name, p] of i % 2 === 0 ? pages : [...pages].reverse()) {
          // Both pages idle first (BENCH_SETTLE=0: not waited for): the work a page does once
          // its rows are painted (the margins drawn when idle, its effects) is no part of the
          // other page's open, and on a few cores it ran into it.
          if (process.env.BENCH_SETTLE !== '0') await Promise.all(pages.map(([, q]) => q.evaluate(() => new Promise((r) => requestIdleCallback(() => r(), { timeout: 2000 })))));
          const run = await open(p, list);
          if (i < WARMUPS) continue;
          const key = `${list} · ${name}`;
          byCase.set(key, [...(byCase.get(key) ?? []), run]);
        }
    }
    if (cdp) {
      const done = new Promise((r) => cdp.once('Tracing.tracingComplete', r));
      await cdp.send('Tracing.end');
      await done;
      // A page's marks come in the order of its opens: round by round, list by list.
      for (const [k, [name]] of pages.entries()) {
        const pid = events.find((e) => e.name === `bench-page-${k}`)?.pid;
        const { tasks } = mainTasks(events, pid);
        const marks = (mark) => events.filter((e) => e.pid === pid && e.name === mark).map((e) => e.ts).sort((a, b) => a - b);
        const starts = marks('list-open-start');
        const ends = marks('list-open-end');
        if (starts.length !== RUNS * lists.length || ends.length !== starts.length) console.log(`${name}: ${starts.length} opens and ${ends.length} ends in the trace, not ${RUNS * lists.length}: its working times are not read`);
        else starts.forEach((start, j) => {
          const run = byCase.get(`${lists[j % lists.length]} · ${name}`)?.[Math.floor(j / lists.length)];
          if (run) run.work = workBetween(tasks, start, ends[j]);
        });
      }
    }
    const mid = (runs, key) => runs.map((r) => r[key]).sort((a, b) => a - b)[Math.floor(runs.length / 2)];
    console.log(`${viewWidth}x${viewHeight} window, ${RUNS} opens of each after ${WARMUPS} warm-ups, alternated; load average at the end: ${load()}`);
    for (const [key, runs] of byCase)
      console.log(`${key}: median ${mid(runs, 'ms').toFixed(1)} ms (best ${Math.min(...runs.map((r) => r.ms)).toFixed(1)}), request ${mid(runs, 'request').toFixed(1)}, from the answer to the rows drawn ${mid(runs, 'afterAnswer').toFixed(1)}${cdp ? `, main-thread working time ${mid(runs, 'work').toFixed(1)}` : ''}; ${runs[0].rows} rows`);
    await browser.close();
    await close();
    process.exit(0);
  }
  const runs = [];
  let rows = 0;
  for (let i = 0; i < RUNS + WARMUPS; i++) {
    const run = await page.evaluate(([tab, endpoint]) => window.listsHarness.timeListOpen(tab, endpoint, 50), [LIST, ENDPOINT]);
    rows = run.rows;
    if (i >= WARMUPS) runs.push(run);
    if (process.env.BENCH_EACH) console.log(`run ${i}: ${run.ms.toFixed(1)} ms (request ${run.request.toFixed(1)}, after ${run.afterAnswer.toFixed(1)})${run.frames.map((f) => `\n    ${f}`).join('')}`);
  }
  // The main thread's own working time (CPU, not wall) from opening the list to the rows
  // painted: steadier than the wall time on a busy machine, for comparing two builds.
  if (process.env.BENCH_DUMP_ROW)
    console.log(await page.evaluate(() => {
      const row = document.querySelector('[data-testid="generic-list-page"] tbody tr[data-index="3"]');
      const grid = row.closest('[data-table-grid]');
      const cells = [...row.querySelectorAll('td[data-item-id]')];
      const seen = cells.filter((td) => td.getBoundingClientRect().left < grid.getBoundingClientRect().right).length;
      const rows = grid.querySelectorAll('tbody tr[data-index]').length;
      const inView = Math.ceil(grid.clientHeight / row.getBoundingClientRect().height);
      return `${row.querySelectorAll('*').length} elements in a row, ${row.getBoundingClientRect().height} px high; all ${document.querySelectorAll('*').length}; grid ${grid.clientWidth}x${grid.clientHeight}: ${cells.length} cells a row drawn, ${seen} of them in view; ${rows} rows drawn, ${inView} in view\n${row.outerHTML}`;
    }));
  if (process.env.BENCH_CPU) {
    const cdp = await page.context().newCDPSession(page);
    const events = [];
    cdp.on('Tracing.dataCollected', (d) => events.push(...d.value));
    const done = new Promise((r) => cdp.once('Tracing.tracingComplete', r));
    const categories = ['toplevel', 'blink.user_timing', ...(process.env.BENCH_TRACE_FILE ? ['devtools.timeline', 'v8.execute', 'blink'] : [])];
    if (process.env.BENCH_TIMELINE) categories.push('devtools.timeline');
    // BENCH_SELECTORS: the style sheet's selectors that cost the most matching time.
    if (process.env.BENCH_SELECTORS) categories.push('disabled-by-default-blink.debug');
    await cdp.send('Tracing.start', { categories: categories.join(','), transferMode: 'ReportEvents' });
    // BENCH_AB_CSS: a style sheet laid on every other open, to compare the two.
    const setAb = (on) =>
      page.evaluate(([css, on]) => {
        let el = document.getElementById('bench-ab');
        if (!el) document.head.append((el = Object.assign(document.createElement('style'), { id: 'bench-ab' })));
        el.textContent = on ? css : '';
      }, [process.env.BENCH_AB_CSS ?? '', on]);
    for (let i = 0; i < RUNS; i++) {
      if (process.env.BENCH_AB_CSS) await setAb(i % 2 === 1);
      // BENCH_AB_JS: a script run before every open with \`on\` true every other time.
      if (process.env.BENCH_AB_JS) await page.evaluate(([code, on]) => new Function('on', code)(on), [process.env.BENCH_AB_JS, i % 2 === 1]);
      await page.evaluate(([tab, endpoint]) => window.listsHarness.timeListOpen(tab, endpoint, 50), [LIST, ENDPOINT]);
    }
    await setAb(false);
    await cdp.send('Tracing.end');
    await done;
    // BENCH_TRACE_FILE: the trace's events written out, for a closer look.
    if (process.env.BENCH_TRACE_FILE) (await import('node:fs')).writeFileSync(process.env.BENCH_TRACE_FILE, JSON.stringify(events));
    const marks = (name) => events.filter((e) => e.name === name).map((e) => e.ts).sort((a, b) => a - b);
    const starts = marks('list-open-start');
    const ends = marks('list-open-end');
    const { tasks, main: mainThread } = mainTasks(events);
    const main = mainThread?.tid;
    const workOf = (i) => workBetween(tasks, starts[i], ends[i]);
    const cpu = starts.map((_, i) => workOf(i)).sort((a, b) => a - b);
    if (process.env.BENCH_TIMELINE) {
      const sends = events.filter((e) => e.name === 'ResourceSendRequest').map((e) => e.ts);
      const finishes = events.filter((e) => e.name === 'ResourceFinish').map((e) => e.ts);
      starts.forEach((s, i) => {
        const inside = tasks.filter((t) => t.ts >= s && t.ts < ends[i] && t.dur > 1000);
        const at = (ts) => ((ts - s) / 1000).toFixed(1);
        const send = sends.find((x) => x >= s && x < ends[i]);
        const finish = finishes.find((x) => x >= s && x < ends[i]);
        const phases = (t) => {
          const sum = (name) => events.filter((e) => e.tid === main && e.ph === 'X' && e.name === name && e.ts >= t.ts && e.ts < t.ts + t.dur).reduce((a, e) => a + e.dur, 0) / 1000;
          return `[style ${sum('UpdateLayoutTree').toFixed(1)} layout ${sum('Layout').toFixed(1)} paint ${sum('Paint').toFixed(1)} prepaint ${sum('PrePaint').toFixed(1)} layerize ${sum('Layerize').toFixed(1)}]`;
        };
        for (const t of inside.filter((t) => t.dur > 8000)) {
          const styled = events.filter((e) => e.tid === main && e.name === 'UpdateLayoutTree' && e.ts >= t.ts && e.ts < t.ts + t.dur).map((e) => e.args?.elementCount ?? e.args?.endData?.elementCount ?? '?');
          console.log(`  task at ${at(t.ts)} +${(t.dur / 1000).toFixed(1)} ${phases(t)} elements styled: ${styled.join(', ')}`);
        }
        if (process.env.BENCH_TIMELINE === 'all' && finish) {
          const big = inside.find((t) => t.ts > finish && t.dur > 8000);
          for (const t of tasks.filter((t) => t.ts >= finish - 3000 && (!big || t.ts <= big.ts)))
            console.log(`    ${at(t.ts)} +${(t.dur / 1000).toFixed(2)} cpu ${((t.tdur ?? 0) / 1000).toFixed(2)} ${events.filter((e) => e.tid === main && e.ph === 'X' && e.ts >= t.ts && e.ts < t.ts + t.dur && e !== t && e.dur > 200).map((e) => e.name).slice(0, 6).join(' > ')}`);
        }
        console.log(`open ${i}: request sent ${send ? at(send) : '?'} finished ${finish ? at(finish) : '?'}, end ${at(ends[i])}; tasks ` + inside.map((t) => `${at(t.ts)}+${(t.dur / 1000).toFixed(1)}`).join(' '));
      });
    }
    if (process.env.BENCH_AB_CSS || process.env.BENCH_AB_JS) {
      for (const [name, parity] of [['A (off)', 0], ['B (on)', 1]]) {
        const v = starts.map((_, i) => i).filter((i) => i % 2 === parity).map(workOf).sort((a, b) => a - b);
        const wall = starts.map((_, i) => i).filter((i) => i % 2 === parity).map((i) => (ends[i] - starts[i]) / 1000).sort((a, b) => a - b);
        // The rendering phases, summed over the open: where a change of style moves the work.
        const phase = (kind) => {
          const sums = starts.map((_, i) => i).filter((i) => i % 2 === parity).map((i) =>
            events.filter((e) => e.tid === main && e.ph === 'X' && e.name === kind && e.ts >= starts[i] && e.ts < ends[i]).reduce((a, e) => a + e.dur, 0) / 1000).sort((a, b) => a - b);
          return `${kind} ${sums[Math.floor(sums.length / 2)].toFixed(1)}`;
        };
        const phases = process.env.BENCH_TIMELINE ? ` [${['UpdateLayoutTree', 'Layout', 'PrePaint', 'Paint', 'Layerize'].map(phase).join(', ')}]` : '';
        console.log(`${name}: working time median ${v[Math.floor(v.length / 2)].toFixed(1)} ms, wall median ${wall[Math.floor(wall.length / 2)].toFixed(1)} ms (${v.length} opens)${phases}`);
      }
    }
    if (process.env.BENCH_SELECTORS) {
      const bySelector = new Map();
      for (const e of events.filter((e) => e.name === 'SelectorStats'))
        for (const x of e.args?.selector_stats?.selector_timings ?? []) {
          const t = bySelector.get(x.selector) ?? { us: 0, attempts: 0, matches: 0 };
          t.us += x.elapsed__us_ ?? x['elapsed (us)'] ?? 0;
          t.attempts += x.match_attempts ?? 0;
          t.matches += x.match_count ?? 0;
          bySelector.set(x.selector, t);
        }
      const top = [...bySelector].sort((a, b) => b[1].us - a[1].us).slice(0, 30);
      console.log(`selectors (${bySelector.size}), matching time over all opens:`);
      for (const [sel, t] of top) console.log(`  ${(t.us / 1000).toFixed(1)} ms  ${t.attempts} attempts ${t.matches} matches  ${sel.slice(0, 140)}`);
    }
    console.log(`main-thread working time per open: median ${cpu[Math.floor(cpu.length / 2)].toFixed(1)} ms, best ${cpu[0].toFixed(1)} ms (${cpu.length} opens)`);
  }
  if (process.env.BENCH_PROFILE) {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
    // BENCH_PROFILE=N: N opens profiled, each from its own start (the tab closed before the
    // profiler starts, so its unmounting is not counted); their self times summed.
    const profiles = [];
    for (let i = 0; i < (Number(process.env.BENCH_PROFILE) || 1); i++) {
      await page.evaluate(async (tab) => {
        window.listsHarness.closeTab(tab);
        await new Promise((resolve) => setTimeout(resolve, 100));
      }, LIST);
      await cdp.send('Profiler.start');
      await page.evaluate(([tab, endpoint]) => window.listsHarness.timeListOpen(tab, endpoint, 50), [LIST, ENDPOINT]);
      profiles.push((await cdp.send('Profiler.stop')).profile);
    }
    if (process.env.BENCH_PROFILE_FILE) (await import('node:fs')).writeFileSync(process.env.BENCH_PROFILE_FILE, JSON.stringify(profiles));
    const self = new Map();
    for (const profile of profiles) {
      const dt = profile.timeDeltas;
      const byId = new Map(profile.nodes.map((n) => [n.id, n]));
      profile.samples.forEach((id, i) => {
        const n = byId.get(id);
        const key = `${n.callFrame.functionName || '(anon)'} ${n.callFrame.url.split('/').pop()}:${n.callFrame.lineNumber}`;
        self.set(key, (self.get(key) ?? 0) + (dt[i] ?? 0) / 1000 / profiles.length);
      });
    }
    console.log(`self time per open (${profiles.length} opens):\n` + [...self].sort((a, b) => b[1] - a[1]).slice(0, 25).map(([k, v]) => `${v.toFixed(1)} ms  ${k}`).join('\n'));
  }
  const log = await (await fetch(`http://127.0.0.1:${port}/api/_devserver/requests`, { headers: { Authorization: `Bearer ${token}` } })).json();
  const last = log.filter((e) => e.path === `/api/${ENDPOINT.toLowerCase()}/fetch`).at(-1);
  const query = last ? JSON.parse(last.body) : {};
  const perOpen = {};
  for (const e of log) perOpen[e.path] = (perOpen[e.path] ?? 0) + 1;
  console.log('requests during the runs:', JSON.stringify(perOpen));
  const queries = [];
  for (let i = 0; i < RUNS; i++)
    queries.push(await page.evaluate(([endpoint, relations]) => window.listsHarness.timePageQuery(endpoint, relations), [ENDPOINT, query.Relations ?? []]));
  const mid = (key) => queries.map((q) => q[key]).sort((a, b) => a - b)[Math.floor(queries.length / 2)];
  const raw = [];
  for (let i = 0; i < RUNS; i++) {
    const started = performance.now();
    const answer = await fetch(`http://127.0.0.1:${port}/api/${ENDPOINT.toLowerCase()}/fetch`, { method: 'POST', headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' }, body: last.body });
    const text = await answer.text();
    raw.push([performance.now() - started, text.length]);
  }
  raw.sort((a, b) => a[0] - b[0]);
  const med = (key) => runs.map((r) => r[key]).sort((a, b) => a - b)[Math.floor(runs.length / 2)];
  const totals = runs.map((r) => r.ms).sort((a, b) => a - b);
  const median = med('ms');
  console.log(`${viewWidth}x${viewHeight} window; ${LIST}: ${rows} rows of a 50-row page fetched with its relations (${(query.Relations ?? []).join(', ') || 'none'}), applied and rendered`);
  console.log(`median ${median.toFixed(1)} ms, best ${totals[0].toFixed(1)} ms, worst ${totals.at(-1).toFixed(1)} ms (${RUNS} runs after ${WARMUPS} warm-ups)`);
  console.log(`of which the page request in the browser: median ${med('request').toFixed(1)} ms; from its answer to the rows drawn (core reading, page copy, React): median ${med('afterAnswer').toFixed(1)} ms`);
  console.log(`the devserver's answer alone (from Node): median ${raw[Math.floor(raw.length / 2)][0].toFixed(1)} ms, ${raw[0][1]} bytes`);
  console.log(
    `the page query alone: median ${mid('ms').toFixed(1)} ms = request ${mid('request').toFixed(1)} + core reading the answer ${mid('core').toFixed(1)} + page copy of the changes ${mid('copy').toFixed(1)}`,
  );
} finally {
  await browser.close();
  await close();
}
