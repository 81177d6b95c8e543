// The parameter page in headless Chromium against the devserver, signed in as the demo
// administrator: the page's request of 500 parameters answered and read, and the page opened on
// them with every row drawn; then each keystroke of a search, from the key to the next
// painted frame with the 350 rows filtered and redrawn. Run from the repository after building
// both trees: `node bench/parameter_page_bench.mjs` (BENCH_RUNS, BENCH_WARMUPS, BENCH_QUERY;
// BENCH_AB_INIT=<script>: a second page with that script run first, alternated with the first,
// openings compared by wall and main-thread CPU; BENCH_DRAW_PHASES, BENCH_DRAW_PROFILE, BENCH_PHASES, BENCH_KEY_PROFILE, BENCH_SELECTOR_STATS, BENCH_RESTYLE,
// BENCH_KEY_TIMELINE (=threads: the compositor's and display's slices too);
// BENCH_PHASES with BENCH_AB_JS=<script> or BENCH_AB_CSS=<sheet>: two variants in one page, rounds
// alternated, each key's wall, rendering and main-thread CPU; BENCH_AB_TREE=<work tree>: the
// second page is that tree's, BENCH_AB_TEXTS the texts its two pages' keys are printed for;
// BENCH_RESTYLE, BENCH_SELECTOR_STATS: the first letter's style cost; BENCH_SLOWEST: the slowest
// keys of traced rounds and the frame clock's tick each waited for, and the frames each key
// missed against the clock's vsyncs (the budget's "within one frame": the figures above are
// walls, which hold a wait of up to an interval for the first tick whatever the key costs), BENCH_TRACE_OUT=<file> that
// trace kept; BENCH_COMMITS: React's commits after each key; BENCH_ANIMATIONS: the page's running animations; each described where it runs).
import os from 'node:os';
import path from 'node:path';
import { repo, startPageBenchServers, webRequire } from './page_bench_servers.mjs';

/**
 * Types `text` into a search box as one input event, between the marks "key-start" and
 * "key-end", the end once the frame it brings is painted (a message posted from the frame's
 * callback comes after it).
 */
const typeMarked = (search, text) =>
  search.evaluate(async (input, value) => {
    const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
    performance.mark('key-start');
    setter.call(input, value);
    input.dispatchEvent(new Event('input', { bubbles: true }));
    await new Promise((r) => requestAnimationFrame(() => { const c = new MessageChannel(); c.port1.onmessage = r; c.port2.postMessage(0); }));
    performance.mark('key-end');
  }, text);
const { chromium } = webRequire('playwright-core');

const RUNS = Number(process.env.BENCH_RUNS ?? 10);
const WARMUPS = Number(process.env.BENCH_WARMUPS ?? 3);
const QUERY = process.env.BENCH_QUERY ?? 'facture';

// BENCH_AB_TREE=<work tree>: the second page (as with BENCH_AB_INIT) is that tree's own page,
// served by its own Vite server with its own configuration, to compare two trees in one run.
const abTree = process.env.BENCH_AB_TREE ? path.resolve(process.env.BENCH_AB_TREE) : null;
const { origin, otherOrigins, port, token, password, close } = await startPageBenchServers({
  demo: 'small',
  cacheName: 'vorlane-parameter-bench-vite',
  otherWebDirs: abTree ? [path.join(abTree, 'web')] : [],
});
const api = `http://127.0.0.1:${port}/api/`;
const auth = `http://127.0.0.1:${port}/auth/`;
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--headless', '--no-sandbox', '--disable-gpu'] });
const quantile = (values, q) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(q * values.length))] ?? 0;
try {
  console.log(`load average at the start: ${os.loadavg().map((l) => l.toFixed(1)).join(' ')} on ${os.cpus().length} cores`);
  // 500 parameters: the catalogue's settings first, then made-up names.
  const names = JSON.parse((await import('node:fs')).readFileSync(path.join(repo, 'core/data/parameters.json'), 'utf8')).settings.map((s) => s.key);
  const records = Array.from({ length: 500 }, (_, i) => ({ Name: names[i] ?? `benchParameter${i}`, Value: i % 3 === 0 ? 'true' : String(i), Type: i % 3 === 0 ? 'bit' : 'nvarchar', Length: 255 }));
  const seeded = await fetch(`${api}parameter`, { method: 'POST', headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${token}` }, body: JSON.stringify(records) });
  if (!seeded.ok) throw new Error(`seeding: ${seeded.status}`);
  const login = await (await fetch(`${auth}api/auth/login`, { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify({ Email: 'admin', Password: password, RememberMachine: false }) })).json();
  // A page signed in on the parameters, `init` run before its scripts (BENCH_AB_INIT: a second
  // page so laid out, whose openings alternate with the first's, to compare two builds in one run).
  const openPage = async (init, at = origin) => {
    const context = await browser.newContext({ viewport: { width: 1500, height: 900 } });
    await context.addInitScript((roots) => (globalThis.__VORLANE_SERVICE_ROOTS__ = roots), { businessApiUrl: api, authApiUrl: auth });
    if (init) await context.addInitScript(init);
    const page = await context.newPage();
    page.on('pageerror', (e) => console.log('page error:', e.message));
    await page.goto(`${at}/e2e/harness/dataLayer.html`);
    const u = login.user;
    await page.evaluate((stored) => localStorage.setItem('vorlane_auth', JSON.stringify(stored)), {
      user: { id: u.id, username: u.userName, email: u.email ?? '', role: 'Admin', customerId: u.customerId, customerName: u.customerName, lastLogin: null },
      token: login.token, tokenExpires: new Date(Date.now() + 3_600_000).toISOString(), rememberMe: false, savedUsername: null, savedPassword: null, trustedDeviceToken: null,
    });
    await page.goto(`${at}/e2e/harness/screens.html`);
    await page.waitForFunction(() => globalThis.screens?.sessionReady(), undefined, { timeout: 180_000 });
    // The session's own preload of the parameters ends first: a reset during it would drop its answer.
    await page.waitForFunction(() => globalThis.screens.storeSize('parameter') >= 500, undefined, { timeout: 180_000 });
    return page;
  };
  // BENCH_COMMITS: React's commits recorded through the hook its development tools use (React
  // calls it in its production build too), set up before the page's scripts; see below.
  const commitHook = () => {
    globalThis.__benchCommits = [];
    globalThis.__REACT_DEVTOOLS_GLOBAL_HOOK__ = {
      supportsFiber: true, renderers: new Map(), inject: () => 1, checkDCE() {}, onScheduleFiberRoot() {},
      onCommitFiberRoot: () => globalThis.__benchCommits.push(performance.now()), onCommitFiberUnmount() {}, onPostCommitFiberRoot() {},
    };
  };
  const page = await openPage(process.env.BENCH_COMMITS ? commitHook : null);
  const pageB = process.env.BENCH_AB_INIT ? await openPage(process.env.BENCH_AB_INIT) : abTree ? await openPage(null, otherOrigins[0]) : null;

  // Loading: the page's request of 500 parameters, answered and read by the core (not cached).
  const fetches = [];
  for (let i = 0; i < WARMUPS + RUNS; i++) {
    const ms = await page.evaluate(async () => {
      const start = performance.now();
      const n = await globalThis.screens.fetchCount('parameter', 500);
      if (n !== 500) throw new Error(`${n} parameters`);
      return performance.now() - start;
    });
    if (i >= WARMUPS) fetches.push(ms);
  }
  // Drawing: the tab closed before each run, then opened on the 500 records and drawn whole.
  const draws = [];
  // BENCH_AB_JS: also run before each opening, with `on` true every other one (two variants compared in one page).
  const drawsAb = [[], []];
  const ab = Boolean(process.env.BENCH_AB_JS || pageB);
  // The main thread's CPU time of each opening from a light trace of the whole browser (each page
  // is a renderer of its own): steadier than the wall time on a loaded machine.
  const traceEvents = [];
  if (ab) await browser.startTracing(undefined, { categories: ['toplevel', 'blink.user_timing'] });
  for (let i = 0; i < WARMUPS + RUNS * (ab ? 2 : 1); i++) {
    if (process.env.BENCH_AB_JS) await page.evaluate(([code, on]) => new Function('on', code)(on), [process.env.BENCH_AB_JS, i % 2 === 1]);
    const ms = await (pageB && i % 2 === 1 ? pageB : page).evaluate(async () => {
      const s = globalThis.screens;
      s.closeTab('parameters');
      await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
      const start = performance.now();
      performance.mark('draw-open');
      s.openTabById('parameters');
      await new Promise((resolve, reject) => {
        const check = () => {
          const rows = document.querySelectorAll('[data-testid=parameter-content] [data-row]').length;
          if (rows > 250) requestAnimationFrame(() => resolve(undefined));
          else if (performance.now() - start > 20_000) reject(new Error(`not drawn: ${rows} rows`));
          else requestAnimationFrame(check);
        };
        check();
      });
      performance.mark('draw-drawn');
      return performance.now() - start;
    });
    if (i >= WARMUPS) draws.push(ms);
    if (i >= WARMUPS) drawsAb[i % 2].push(ms);
  }
  if (ab) {
    const trace = JSON.parse((await browser.stopTracing()).toString());
    for (const e of trace.traceEvents ?? trace) traceEvents.push(e);
    // Per renderer: its main thread, its openings' marks, the CPU of its outermost slices between them.
    const cpuOf = (pid) => {
      const tid = traceEvents.find((e) => e.pid === pid && e.name === 'thread_name' && e.args?.name === 'CrRendererMain')?.tid;
      const marks = (name) => traceEvents.filter((e) => e.pid === pid && e.name === name).map((e) => e.ts).sort((a, b) => a - b);
      const opens = marks('draw-open');
      const drawn = marks('draw-drawn');
      const top = [];
      for (const e of traceEvents.filter((e) => e.pid === pid && e.tid === tid && e.ph === 'X').sort((a, b) => a.ts - b.ts || b.dur - a.dur))
        if (top.length === 0 || e.ts >= top.at(-1).ts + top.at(-1).dur) top.push(e);
      return opens.map((o, k) => top.filter((t) => t.ts + t.dur > o && t.ts < drawn[k]).reduce((a, t) => a + (t.tdur ?? t.dur) * Math.min(1, (Math.min(t.ts + t.dur, drawn[k]) - Math.max(t.ts, o)) / t.dur), 0) / 1000);
    };
    // Opening 0 is the first page's (A); with BENCH_AB_JS both variants are in that one page.
    const opens = traceEvents.filter((e) => e.name === 'draw-open').sort((x, y) => x.ts - y.ts);
    const pidA = opens[0].pid;
    const pidB = opens.find((e) => e.pid !== pidA)?.pid;
    const all = cpuOf(pidA);
    const [cpuA, cpuB] = pidB !== undefined ? [all, cpuOf(pidB)] : [all.filter((_, k) => k % 2 === 0), all.filter((_, k) => k % 2 === 1)];
    // The warm-up openings alternate too: the first page had the odd one.
    for (const [name, v, c] of [['A (off)', drawsAb[0], cpuA.slice(Math.ceil(WARMUPS / 2))], ['B (on)', drawsAb[1], cpuB.slice(Math.floor(WARMUPS / 2))]])
      console.log(`${name}: the page opened, every row drawn: median ${quantile(v, 0.5).toFixed(1)} ms, best ${Math.min(...v).toFixed(1)} ms (${v.length}); main-thread CPU median ${quantile(c, 0.5).toFixed(1)} ms, best ${Math.min(...c).toFixed(1)} ms (${c.length})`);
  }
  // The page's trace events while `work` runs, with the id of its main thread.
  const traceWhile = async (categories, work) => {
    const cdp = await page.context().newCDPSession(page);
    const events = [];
    cdp.on('Tracing.dataCollected', (x) => events.push(...x.value));
    const traced = new Promise((resolve) => cdp.once('Tracing.tracingComplete', resolve));
    await cdp.send('Tracing.start', { categories, transferMode: 'ReportEvents' });
    await work();
    await cdp.send('Tracing.end');
    await traced;
    // The page's main thread: the one its marks are on (the trace holds every renderer's, the
    // other page's too), else the first renderer's.
    const mark = events.find((e) => e.ph === 'R' || e.cat?.includes('blink.user_timing'));
    return { events, main: mark?.tid ?? events.find((e) => e.name === 'thread_name' && e.args?.name === 'CrRendererMain')?.tid };
  };
  // BENCH_DRAW_PHASES: a few more openings traced, each one's main-thread tasks with their
  // rendering phases and self-timed script, to see where the drawing goes.
  if (process.env.BENCH_DRAW_PHASES) {
    const { events, main } = await traceWhile('toplevel,blink.user_timing,devtools.timeline,v8.execute', async () => {
    for (let i = 0; i < (Number(process.env.BENCH_DRAW_PHASES) || 3); i++)
      await page.evaluate(async () => {
        const s = globalThis.screens;
        s.closeTab('parameters');
        await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
        performance.mark('draw-start');
        s.openTabById('parameters');
        await new Promise((resolve) => {
          const check = () => (document.querySelectorAll('[data-testid=parameter-content] [data-row]').length > 250 ? requestAnimationFrame(() => resolve(undefined)) : requestAnimationFrame(check));
          check();
        });
        performance.mark('draw-end');
      });
    });
    const at = (name) => events.filter((e) => e.name === name).map((e) => e.ts).sort((a, b) => a - b);
    const starts = at('draw-start');
    const ends = at('draw-end');
    const spans = events.filter((e) => e.tid === main && e.ph === 'X');
    starts.forEach((s, i) => {
      // The thread's outermost slices (a task, or script run straight from the harness's call).
      const tasks = [];
      for (const e of spans.filter((e) => e.ts >= s && e.ts < ends[i]).sort((a, b) => a.ts - b.ts || b.dur - a.dur))
        if (tasks.length === 0 || e.ts >= tasks.at(-1).ts + tasks.at(-1).dur) tasks.push(e);
      tasks.splice(0, tasks.length, ...tasks.filter((t) => t.dur > 2000));
      const sum = (name, t) => spans.filter((e) => e.name === name && e.ts >= t.ts && e.ts < t.ts + t.dur).reduce((a, e) => a + e.dur, 0) / 1000;
      console.log(`draw ${i}: ${((ends[i] - s) / 1000).toFixed(1)} ms; tasks over 2 ms:`);
      for (const t of tasks)
        console.log(`  at ${((t.ts - s) / 1000).toFixed(1)} +${(t.dur / 1000).toFixed(1)} ${t.name}: ${['FunctionCall', 'UpdateLayoutTree', 'Layout', 'PrePaint', 'Paint', 'Layerize'].map((n) => `${n} ${sum(n, t).toFixed(1)}`).join(', ')}`);
    });
  }
  // BENCH_DRAW_PROFILE=N: N more openings under the sampling profiler, the page's functions by self time.
  if (process.env.BENCH_DRAW_PROFILE) {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
    const self = new Map();
    const n = Number(process.env.BENCH_DRAW_PROFILE) || 3;
    for (let i = 0; i < n; i++) {
      await page.evaluate(async () => {
        globalThis.screens.closeTab('parameters');
        await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 50)));
      });
      await cdp.send('Profiler.start');
      await page.evaluate(async () => {
        globalThis.screens.openTabById('parameters');
        await new Promise((resolve) => {
          const check = () => (document.querySelectorAll('[data-testid=parameter-content] [data-row]').length > 250 ? requestAnimationFrame(() => resolve(undefined)) : requestAnimationFrame(check));
          check();
        });
      });
      const { profile } = await cdp.send('Profiler.stop');
      const byId = new Map(profile.nodes.map((x) => [x.id, x]));
      profile.samples.forEach((id, k) => {
        const f = byId.get(id).callFrame;
        const key = `${f.functionName || '(anon)'} ${f.url.split('/').pop().split('?')[0]}:${f.lineNumber + 1}`;
        self.set(key, (self.get(key) ?? 0) + (profile.timeDeltas[k] ?? 0) / 1000 / n);
      });
    }
    console.log(`self time per opening (${n}):\n` + [...self].sort((a, b) => b[1] - a[1]).slice(0, 40).map(([k, v]) => `  ${v.toFixed(1)} ms  ${k}`).join('\n'));
  }
  const med = (v) => quantile(v, 0.5);
  console.log(`500 parameters fetched and read: median ${med(fetches).toFixed(1)} ms, p90 ${quantile(fetches, 0.9).toFixed(1)} ms`);
  console.log(`the page opened on them, every row drawn: median ${med(draws).toFixed(1)} ms, p90 ${quantile(draws, 0.9).toFixed(1)} ms`);
  console.log(`load and draw: ${(med(fetches) + med(draws)).toFixed(1)} ms (sum of the medians, ${RUNS} runs each)`);

  // BENCH_DUMP: what the first letter mounts, by tag and class, and one row of each control.
  if (process.env.BENCH_DUMP) {
    const search = page.locator('[data-testid=parameter-page] input[type=search]');
    await search.fill(QUERY[0]);
    await page.waitForTimeout(300);
    console.log(await page.evaluate(() => {
      const root = document.querySelector('[data-testid=parameter-search-results]');
      const all = root.querySelectorAll('*');
      const tags = {};
      for (const e of all) tags[e.tagName.toLowerCase()] = (tags[e.tagName.toLowerCase()] ?? 0) + 1;
      const rows = [...root.querySelectorAll('[data-row]')];
      const kinds = new Map();
      for (const r of rows) {
        const sig = [...r.querySelectorAll('*')].map((e) => e.tagName).join(',');
        if (!kinds.has(sig)) kinds.set(sig, [0, r.outerHTML]);
        kinds.get(sig)[0]++;
      }
      return `${all.length} elements, ${rows.length} rows: ${JSON.stringify(tags)}\n` + [...kinds.values()].map(([n, html]) => `${n}× ${html}`).join('\n\n');
    }));
    await search.fill('');
    await page.waitForTimeout(300);
  }
  // BENCH_ANIMATIONS: the animations running on the page at rest, with a letter typed, and
  // after the clear (a running one keeps the compositor asking for every frame).
  if (process.env.BENCH_ANIMATIONS) {
    const search = page.locator('[data-testid=parameter-page] input[type=search]');
    const running = () => page.evaluate(() => document.getAnimations().map((a) => `${a.constructor.name} ${a.animationName ?? a.transitionProperty ?? ''} ${a.playState} on ${a.effect?.target?.tagName} ${a.effect?.target?.className?.baseVal ?? a.effect?.target?.className ?? ''} in row ${a.effect?.target?.closest?.('[data-row]')?.dataset.row} of ${a.effect?.target?.closest?.('[data-testid]')?.dataset.testid}, ${a.currentTime?.toFixed?.(0)} ms`.slice(0, 300)));
    console.log('animations at rest:', await running());
    await search.fill(QUERY[0]);
    await page.waitForTimeout(50);
    console.log(`animations with "${QUERY[0]}":`, await running());
    await search.fill('');
    await page.waitForTimeout(50);
    console.log('animations after the clear:', await running());
    // What sets them off while typing: the refresh buttons' states through a round of keys.
    await page.evaluate(() => {
      globalThis.__benchRefresh = [];
      const t0 = performance.now();
      new MutationObserver((records) => {
        for (const r of records) {
          const el = r.target;
          if (el instanceof Element && el.matches('[data-refresh-state]'))
            globalThis.__benchRefresh.push(`${(performance.now() - t0).toFixed(0)} ${el.getAttribute('data-refresh-state')} in ${el.closest('[data-testid=parameter-search-results]') ? 'results' : el.closest('[data-testid=parameter-content]') ? 'content' : 'elsewhere'} connected ${el.isConnected}`);
        }
      }).observe(document.body, { subtree: true, childList: true, attributes: true, attributeFilter: ['data-refresh-state'] });
      new MutationObserver((records) => {
        for (const r of records) for (const n of r.addedNodes) if (n instanceof Element && n.querySelector('[data-refresh-state]')) globalThis.__benchRefresh.push(`${(performance.now() - t0).toFixed(0)} mounted a refresh button in ${n.closest('[data-testid=parameter-search-results]') ? 'results' : n.closest('[data-testid=parameter-content]') ? 'content' : 'elsewhere'}`);
      }).observe(document.body, { subtree: true, childList: true });
    });
    for (const text of [...[...QUERY].map((_, i) => QUERY.slice(0, i + 1)), ...[...QUERY].map((_, i) => QUERY.slice(0, QUERY.length - i - 1))]) await typeMarked(search, text);
    console.log('refresh buttons through a round:', await page.evaluate(() => globalThis.__benchRefresh));
    console.log('animations after a round:', await running());
    for (const text of [...[...QUERY].map((_, i) => QUERY.slice(0, i + 1))]) await typeMarked(search, text);
    console.log(`animations with "${QUERY}" typed:`, await running());
    await typeMarked(search, '');
  }
  // Typing: each key of the query then each deletion, timed from the input event to the next frame.
  const keys = [];
  const byText = {};
  const search = page.locator('[data-testid=parameter-page] input[type=search]');
  // With BENCH_AB_INIT, the rounds alternate between the two pages (the tab is open in both).
  const searchB = pageB?.locator('[data-testid=parameter-page] input[type=search]');
  const byTextAb = [{}, {}];
  // BENCH_KEY_PAUSE=<ms>: that long between a key's frame and the next key, as a person types
  // (by default each key follows the last one's frame at once, while the list still fills in).
  const keyPause = Number(process.env.BENCH_KEY_PAUSE ?? 0);
  for (let round = 0; round < WARMUPS + RUNS * (searchB ? 2 : 1); round++) {
    for (const text of [...[...QUERY].map((_, i) => QUERY.slice(0, i + 1)), ...[...QUERY].map((_, i) => QUERY.slice(0, QUERY.length - i - 1))]) {
      if (keyPause > 0) await new Promise((r) => setTimeout(r, keyPause));
      const ms = await (searchB && round % 2 === 1 ? searchB : search).evaluate(async (input, value) => {
        const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
        const start = performance.now();
        setter.call(input, value);
        input.dispatchEvent(new Event('input', { bubbles: true }));
        // Until the frame is painted: a message posted from the frame's callback comes after its
        // style, layout and paint (the callback itself runs before them, so ending there left out
        // the frame's own work unless the key forced it early).
        await new Promise((r) => requestAnimationFrame(() => { const c = new MessageChannel(); c.port1.onmessage = r; c.port2.postMessage(0); }));
        return performance.now() - start;
      }, text);
      if (round >= WARMUPS) {
        keys.push(ms);
        (byText[text] ??= []).push(ms);
        (byTextAb[round % 2][text] ??= []).push(ms);
      }
    }
  }
  if (searchB)
    for (const [name, v] of [['A', byTextAb[0]], ['B', byTextAb[1]]])
      console.log(`${name}: per key (median ms): ${Object.entries(v).map(([t, x]) => `"${t}" ${quantile(x, 0.5).toFixed(1)}`).join(', ')}; all keys median ${quantile(Object.values(v).flat(), 0.5).toFixed(1)}, p90 ${quantile(Object.values(v).flat(), 0.9).toFixed(1)}, max ${Math.max(...Object.values(v).flat()).toFixed(1)}`);
  console.log(`a search keystroke to its frame: median ${quantile(keys, 0.5).toFixed(1)} ms, p90 ${quantile(keys, 0.9).toFixed(1)} ms, max ${Math.max(...keys).toFixed(1)} ms (${keys.length} keys)`);
  // The same wait with no key: from the call to the next painted frame when nothing changed,
  // the frame clock's own share of a key's figure (a key lands anywhere in a frame's interval).
  const idle = [];
  for (let i = 0; i < keys.length; i++)
    idle.push(await search.evaluate(async () => {
      const start = performance.now();
      await new Promise((r) => requestAnimationFrame(() => { const c = new MessageChannel(); c.port1.onmessage = r; c.port2.postMessage(0); }));
      return performance.now() - start;
    }));
  console.log(`no key, to the next painted frame: median ${quantile(idle, 0.5).toFixed(1)} ms, p90 ${quantile(idle, 0.9).toFixed(1)} ms, max ${Math.max(...idle).toFixed(1)} ms (${idle.length} waits)`);
  // And with a 2-pixel change painted: what any key pays at least, besides its own work.
  const dot = [];
  for (let i = 0; i < keys.length; i++)
    dot.push(await search.evaluate(async (_, i) => {
      let d = document.getElementById('bench-dot');
      if (!d) document.body.append((d = Object.assign(document.createElement('div'), { id: 'bench-dot', style: 'position:fixed;left:0;top:0;width:2px;height:2px' })));
      const start = performance.now();
      d.style.background = i % 2 ? 'red' : 'blue';
      await new Promise((r) => requestAnimationFrame(() => { const c = new MessageChannel(); c.port1.onmessage = r; c.port2.postMessage(0); }));
      return performance.now() - start;
    }, i));
  console.log(`a 2-pixel dot's colour changed, to the next painted frame: median ${quantile(dot, 0.5).toFixed(1)} ms, p90 ${quantile(dot, 0.9).toFixed(1)} ms, max ${Math.max(...dot).toFixed(1)} ms (${dot.length} waits)`);
  // BENCH_COMMITS=N: N more rounds (at BENCH_KEY_PAUSE), each key's React commits from the key
  // to the next key, before and after its painted frame: what draws again after a key, and so
  // keeps the frame clock running when the next key comes.
  if (process.env.BENCH_COMMITS) {
    const oneRound = [...[...QUERY].map((_, i) => QUERY.slice(0, i + 1)), ...[...QUERY].map((_, i) => QUERY.slice(0, QUERY.length - i - 1))];
    const typed = [];
    // The commits since the last call (the last key's, up to now), emptied.
    const take = () => page.evaluate(() => globalThis.__benchCommits.splice(0));
    await take();
    for (let r = 0; r < (Number(process.env.BENCH_COMMITS) || 3); r++)
      for (const text of oneRound) {
        if (keyPause > 0) await new Promise((res) => setTimeout(res, keyPause));
        const k = await search.evaluate(async (input, value) => {
          const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
          const earlier = globalThis.__benchCommits.splice(0);
          const start = performance.now();
          setter.call(input, value);
          input.dispatchEvent(new Event('input', { bubbles: true }));
          await new Promise((res) => requestAnimationFrame(() => { const c = new MessageChannel(); c.port1.onmessage = res; c.port2.postMessage(0); }));
          return { start, end: performance.now(), earlier };
        }, text);
        if (typed.length > 0) typed.at(-1).commits = k.earlier;
        typed.push({ text, place: typed.length % oneRound.length, ...k });
      }
    await new Promise((res) => setTimeout(res, 500));
    typed.at(-1).commits = await take();
    const at = (k, t) => (t - k.start).toFixed(1);
    for (const [place, text] of oneRound.entries()) {
      const ks = typed.filter((k) => k.place === place);
      const after = ks.map((k) => k.commits.filter((c) => c > k.end).length);
      console.log(`  "${text}": commits after its frame ${after.join('/')}; ${ks.slice(0, 2).map((k) => `frame @${at(k, k.end)}, commits @${k.commits.map((c) => at(k, c)).join(' @')}`).join(' | ')}`);
    }
  }
  // BENCH_PHASES: one more round traced, each key's main-thread work by phase until its frame is painted.
  if (process.env.BENCH_PHASES) {
    const oneRound = [...[...QUERY].map((_, i) => QUERY.slice(0, i + 1)), ...[...QUERY].map((_, i) => QUERY.slice(0, QUERY.length - i - 1))];
    // BENCH_AB_CSS: a style sheet laid on every other round, to compare the two (BENCH_AB_ROUNDS rounds each).
    const AB = process.env.BENCH_AB_CSS || process.env.BENCH_AB_JS;
    const abRounds = AB ? Number(process.env.BENCH_AB_ROUNDS ?? 4) * 2 : 1;
    const texts = [];
    const roundOf = [];
    for (let round = 0; round < abRounds; round++) for (const t of oneRound) (texts.push(t), roundOf.push(round));
    const { events, main } = await traceWhile('toplevel,blink.user_timing,devtools.timeline', async () => {
    let lastRound = -1;
    for (const [k, text] of texts.entries()) {
      if (AB && roundOf[k] !== lastRound) {
        lastRound = roundOf[k];
        await page.evaluate(([css, code, on]) => {
          let el = document.getElementById('bench-ab');
          if (!el) document.head.append((el = Object.assign(document.createElement('style'), { id: 'bench-ab' })));
          el.textContent = on ? css : '';
          // BENCH_AB_JS: a script run before each round with `on` true every other round; the
          // round starts after the frame that draws its change, so its first key does not pay for it.
          if (code) new Function('on', code)(on);
          return new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r(undefined))));
        }, [process.env.BENCH_AB_CSS ?? '', process.env.BENCH_AB_JS ?? '', lastRound % 2 === 1]);
      }
      await typeMarked(search, text);
    }
    });
    const marks = (name) => events.filter((e) => e.name === name).map((e) => e.ts).sort((a, b) => a - b);
    const starts = marks('key-start');
    const ends = marks('key-end');
    const sum = (name, i) => events.filter((e) => e.tid === main && e.ph === 'X' && e.name === name && e.ts >= starts[i] && e.ts < ends[i]).reduce((a, e) => a + e.dur, 0) / 1000;
    // The main thread's CPU from the key to its painted frame: its outermost slices' thread
    // time, steadier than their wall durations when the machine is loaded.
    const top = [];
    for (const e of events.filter((e) => e.tid === main && e.ph === 'X').sort((a, b) => a.ts - b.ts || b.dur - a.dur))
      if (top.length === 0 || e.ts >= top.at(-1).ts + top.at(-1).dur) top.push(e);
    const cpu = (i) => top.filter((t) => t.ts + t.dur > starts[i] && t.ts < ends[i]).reduce((a, t) => a + (t.tdur ?? t.dur) * Math.min(1, (Math.min(t.ts + t.dur, ends[i]) - Math.max(t.ts, starts[i])) / t.dur), 0) / 1000;
    if (AB) {
      for (const [name, parity] of [['A (off)', 0], ['B (on)', 1]]) {
        const line = oneRound.map((t, j) => {
          const idx = texts.map((_, i) => i).filter((i) => roundOf[i] % 2 === parity && i % oneRound.length === j);
          const wall = quantile(idx.map((i) => (ends[i] - starts[i]) / 1000), 0.5);
          const work = quantile(idx.map((i) => ['UpdateLayoutTree', 'Layout', 'PrePaint', 'Paint'].reduce((a, n) => a + sum(n, i), 0)), 0.5);
          return `"${t}" ${wall.toFixed(1)}/${work.toFixed(1)}/${quantile(idx.map(cpu), 0.5).toFixed(1)}`;
        });
        console.log(`  ${name}: per key wall/rendering/main-thread CPU median ms: ${line.join(', ')}`);
      }
    } else {
      // The elements each style pass went through, and the layout's dirty objects.
      const counts = (name, key, i) => events.filter((e) => e.tid === main && e.name === name && e.ts >= starts[i] && e.ts < ends[i]).map((e) => e.args?.[key] ?? e.args?.endData?.[key] ?? e.args?.beginData?.[key]).filter((v) => v !== undefined);
      texts.forEach((t, i) => console.log(`  "${t}": wall ${((ends[i] - starts[i]) / 1000).toFixed(1)} ms; ${['FunctionCall', 'UpdateLayoutTree', 'Layout', 'PrePaint', 'Paint', 'Layerize'].map((n) => `${n} ${sum(n, i).toFixed(1)}`).join(', ')}; styled ${counts('UpdateLayoutTree', 'elementCount', i).join('+')}, laid out ${counts('Layout', 'dirtyObjects', i).join('+')} of ${counts('Layout', 'totalObjects', i).join('+')}`));
    }
  }
  // BENCH_KEY_TIMELINE: one more round traced, each key's main-thread slices in order (start
  // from the key, wall, thread time, and the longest slices inside), to see where a key's wall
  // time goes beside its work.
  if (process.env.BENCH_KEY_TIMELINE) {
    const oneRound = [...[...QUERY].map((_, i) => QUERY.slice(0, i + 1)), ...[...QUERY].map((_, i) => QUERY.slice(0, QUERY.length - i - 1))];
    const { events, main } = await traceWhile('toplevel,blink.user_timing,devtools.timeline,v8.execute,cc,viz,benchmark', async () => {
      for (const text of oneRound) await typeMarked(search, text);
    });
    const marks = (name) => events.filter((e) => e.name === name).map((e) => e.ts).sort((a, b) => a - b);
    const starts = marks('key-start');
    const ends = marks('key-end');
    const mine = events.filter((e) => e.tid === main && e.ph === 'X').sort((a, b) => a.ts - b.ts || b.dur - a.dur);
    const top = [];
    for (const e of mine) if (top.length === 0 || e.ts >= top.at(-1).ts + top.at(-1).dur) top.push(e);
    oneRound.forEach((text, i) => {
      const at = (ts) => ((ts - starts[i]) / 1000).toFixed(1);
      const inside = top.filter((t) => t.ts + t.dur > starts[i] && t.ts < ends[i]);
      console.log(`"${text}": ${((ends[i] - starts[i]) / 1000).toFixed(1)} ms`);
      for (const t of inside) {
        const kids = mine.filter((e) => e !== t && e.ts >= t.ts && e.ts < t.ts + t.dur && e.dur > 300).slice(0, 8).map((e) => `${e.name} ${(e.dur / 1000).toFixed(1)}`);
        console.log(`    @${at(t.ts)} +${(t.dur / 1000).toFixed(1)} cpu ${((t.tdur ?? t.dur) / 1000).toFixed(1)} ${t.name}: ${kids.join(', ')}`);
      }
      if (process.env.BENCH_KEY_TIMELINE === 'threads') {
        const pid = events.find((e) => e.name === 'key-start')?.pid;
        const names = new Map(events.filter((e) => e.name === 'thread_name').map((e) => [`${e.pid}:${e.tid}`, e.args?.name]));
        const other = events.filter((e) => e.ph === 'X' && e.dur > 500 && e.ts < ends[i] && e.ts + e.dur > starts[i] && !(e.pid === pid && e.tid === main));
        const byThread = new Map();
        for (const e of other) {
          const k = `${e.pid === pid ? 'renderer' : e.pid}:${names.get(`${e.pid}:${e.tid}`) ?? e.tid}`;
          byThread.set(k, [...(byThread.get(k) ?? []), `${e.name}@${at(e.ts)}+${(e.dur / 1000).toFixed(1)}`]);
        }
        for (const [k, v] of byThread) console.log(`      ${k}: ${v.slice(0, 10).join(' ')}`);
      }
    });
  }
  // BENCH_SLOWEST=N: BENCH_SLOWEST_ROUNDS more rounds (default RUNS, at BENCH_KEY_PAUSE) traced, and the N slowest
  // keys among them shown apart: which text and round, their main-thread slices in order (start
  // from the key, wall, thread time, the longest slices inside, garbage collections among them),
  // the time the thread was idle, and the other threads' slices; then how often each text was
  // among the slowest. What makes the tail of the keys' times, beside their typical work.
  if (process.env.BENCH_SLOWEST) {
    const oneRound = [...[...QUERY].map((_, i) => QUERY.slice(0, i + 1)), ...[...QUERY].map((_, i) => QUERY.slice(0, QUERY.length - i - 1))];
    const rounds = Number(process.env.BENCH_SLOWEST_ROUNDS ?? RUNS);
    const { events, main } = await traceWhile('toplevel,blink.user_timing,devtools.timeline,v8.execute,disabled-by-default-v8.gc,cc,viz,benchmark', async () => {
      for (let r = 0; r < rounds; r++)
        for (const text of oneRound) {
          if (keyPause > 0) await new Promise((done) => setTimeout(done, keyPause));
          await typeMarked(search, text);
        }
    });
    if (process.env.BENCH_TRACE_OUT) (await import('node:fs')).writeFileSync(process.env.BENCH_TRACE_OUT, JSON.stringify(events));
    const marks = (name) => events.filter((e) => e.name === name).map((e) => e.ts).sort((a, b) => a - b);
    const starts = marks('key-start');
    const ends = marks('key-end');
    const pid = events.find((e) => e.name === 'key-start')?.pid;
    const mine = events.filter((e) => e.pid === pid && e.tid === main && e.ph === 'X').sort((a, b) => a.ts - b.ts || b.dur - a.dur);
    const top = [];
    for (const e of mine) if (top.length === 0 || e.ts >= top.at(-1).ts + top.at(-1).dur) top.push(e);
    const isGc = (e) => /GC|Scavenge|MarkCompact|Sweep/i.test(e.name);
    // The compositor's begin-frame messages (the frame clock's ticks as the page hears them):
    // when a key's frame began, and whether the tick before the key had passed with no frame.
    const beginFrames = events.filter((e) => e.pid === pid && e.name === 'Scheduler::BeginFrame').sort((a, b) => a.ts - b.ts);
    const mainFrames = mine.filter((e) => e.name === 'ProxyMain::BeginMainFrame');
    const clock = (i) => {
      const frame = mainFrames.find((e) => e.ts >= starts[i] && e.ts < ends[i]);
      const tick = beginFrames.filter((e) => e.args?.args?.sequence_number === frame?.args?.begin_frame_id && e.ts <= (frame?.ts ?? 0)).at(-1);
      const before = beginFrames.filter((e) => e.ts < starts[i]).at(-1);
      const idle = before && !mainFrames.some((e) => e.args?.begin_frame_id === before.args?.args?.sequence_number);
      return { tick: tick ? (tick.ts - starts[i]) / 1000 : NaN, before: before ? (before.ts - starts[i]) / 1000 : NaN, idle, kind: tick?.args?.args?.subtype };
    };
    const keysTraced = starts.map((s, i) => {
      const inside = top.filter((t) => t.ts + t.dur > s && t.ts < ends[i]);
      const clip = (t) => (Math.min(t.ts + t.dur, ends[i]) - Math.max(t.ts, s)) / 1000;
      const busy = inside.reduce((a, t) => a + clip(t), 0);
      const cpu = inside.reduce((a, t) => a + ((t.tdur ?? t.dur) / 1000) * Math.min(1, clip(t) / (t.dur / 1000)), 0);
      const gc = mine.filter((e) => isGc(e) && e.ts >= s && e.ts < ends[i] && !mine.some((p) => p !== e && isGc(p) && p.ts <= e.ts && p.ts + p.dur >= e.ts + e.dur && p.dur > e.dur));
      return { i, text: oneRound[i % oneRound.length], round: Math.floor(i / oneRound.length), wall: (ends[i] - s) / 1000, busy, cpu, gc: gc.reduce((a, e) => a + e.dur, 0) / 1000, inside };
    });
    const all = keysTraced.map((k) => k.wall);
    console.log(`traced rounds (${rounds}): a key to its frame median ${quantile(all, 0.5).toFixed(1)} ms, p90 ${quantile(all, 0.9).toFixed(1)} ms, max ${Math.max(...all).toFixed(1)} ms; thread busy median ${quantile(keysTraced.map((k) => k.busy), 0.5).toFixed(1)}, CPU median ${quantile(keysTraced.map((k) => k.cpu), 0.5).toFixed(1)}, keys with a GC ${keysTraced.filter((k) => k.gc > 0).length} of ${keysTraced.length}`);
    const slowest = [...keysTraced].sort((a, b) => b.wall - a.wall).slice(0, Number(process.env.BENCH_SLOWEST) || 10);
    const names = new Map(events.filter((e) => e.name === 'thread_name').map((e) => [`${e.pid}:${e.tid}`, e.args?.name]));
    for (const k of slowest) {
      const s = starts[k.i];
      const at = (ts) => ((ts - s) / 1000).toFixed(1);
      const c = clock(k.i);
      console.log(`"${k.text}" (round ${k.round}, key ${k.i % oneRound.length}): wall ${k.wall.toFixed(1)} ms, main thread busy ${k.busy.toFixed(1)}, CPU ${k.cpu.toFixed(1)}, GC ${k.gc.toFixed(1)}; its frame's tick @${c.tick.toFixed(1)} (${c.kind}), the tick before @${c.before.toFixed(1)}${c.idle ? ' passed with no frame' : ' drew a frame'}`);
      for (const t of k.inside) {
        const kids = mine.filter((e) => e !== t && e.ts >= t.ts && e.ts < t.ts + t.dur && (e.dur > 300 || isGc(e))).slice(0, 10).map((e) => `${e.name}@${at(e.ts)} ${(e.dur / 1000).toFixed(1)}`);
        console.log(`    @${at(t.ts)} +${(t.dur / 1000).toFixed(1)} cpu ${((t.tdur ?? t.dur) / 1000).toFixed(1)} ${t.name}: ${kids.join(', ')}`);
      }
      const other = events.filter((e) => e.ph === 'X' && e.dur > 500 && e.ts < ends[k.i] && e.ts + e.dur > s && !(e.pid === pid && e.tid === main));
      const byThread = new Map();
      for (const e of other) {
        const key = `${e.pid === pid ? 'renderer' : e.pid}:${names.get(`${e.pid}:${e.tid}`) ?? e.tid}`;
        byThread.set(key, [...(byThread.get(key) ?? []), `${e.name}@${at(e.ts)}+${(e.dur / 1000).toFixed(1)}`]);
      }
      for (const [key, v] of byThread) console.log(`      ${key}: ${v.slice(0, 8).join(' ')}`);
    }
    const tally = new Map();
    for (const k of slowest) tally.set(`"${k.text}"`, (tally.get(`"${k.text}"`) ?? 0) + 1);
    console.log(`the slowest ${slowest.length} by text: ${[...tally].map(([t, c]) => `${t} ${c}`).join(', ')}`);
    // A key typed after the tick of its frame interval has passed waits for the next one.
    const waited = (k) => clock(k.i).tick > 4;
    const med = (v) => quantile(v, 0.5).toFixed(1);
    const split = (list) => `${list.length} keys, wall median ${med(list.map((k) => k.wall))}, CPU median ${med(list.map((k) => k.cpu))}`;
    console.log(`keys whose frame's tick came more than 4 ms after them: ${split(keysTraced.filter(waited))}; the others: ${split(keysTraced.filter((k) => !waited(k)))}; among the slowest ${slowest.length}: ${slowest.filter(waited).length}`);
    // "Within one frame": the key's frame is the one of the first tick of the frame clock after
    // the key, made within that tick's interval: its main-thread part ended before the second
    // vsync after the key, so the screen shows it at that vsync at the latest. A key waits for
    // the first tick whatever it costs, up to an interval, so its wall figure may pass an
    // interval with no frame missed; a frame missed is each vsync from that second one on
    // before the key's frame ended. The vsyncs are the ticks' frame times, on a grid of their
    // interval: the begin-frame messages themselves are not (a clock at rest sends a late
    // "missed" one at once when a frame is asked for, sometimes two).
    const intervals = beginFrames.slice(1).map((e, k) => (e.ts - beginFrames[k].ts) / 1000).filter((d) => d < 100);
    const missedTicks = keysTraced.map((k) => {
      // The grid from the last tick before the key (the interval is not a whole number of µs).
      const gridOf = beginFrames.filter((e) => e.ts <= starts[k.i] && e.args?.args?.frame_time_us && e.args?.args?.interval_us).at(-1)?.args.args;
      if (!gridOf) return null;
      const { frame_time_us: t0, interval_us: dt } = gridOf;
      const first = t0 + (Math.floor((starts[k.i] - t0) / dt) + 1) * dt;
      const second = first + dt;
      return ends[k.i] < second ? 0 : Math.floor((ends[k.i] - second) / dt) + 1;
    });
    const byMissed = new Map();
    for (const m of missedTicks) byMissed.set(m ?? 'no tick found', (byMissed.get(m ?? 'no tick found') ?? 0) + 1);
    const fromTick = keysTraced.map((k) => k.wall - clock(k.i).tick).filter((v) => !Number.isNaN(v));
    console.log(`the frame clock's interval median ${med(intervals)} ms; keys by the frames they missed (0: made within the interval of the first tick after the key): ${[...byMissed].sort((a, b) => String(a[0]).localeCompare(String(b[0]))).map(([m, n]) => `${m}: ${n}`).join(', ')} of ${keysTraced.length}; from its frame's tick to its frame painted: median ${med(fromTick)}, p90 ${quantile(fromTick, 0.9).toFixed(1)}, max ${Math.max(...fromTick).toFixed(1)} ms`);
    const missers = keysTraced.filter((k, j) => (missedTicks[j] ?? 0) > 0);
    if (missers.length > 0) console.log(`  keys that missed a tick: ${missers.slice(0, 12).map((k) => `"${k.text}" wall ${k.wall.toFixed(1)} cpu ${k.cpu.toFixed(1)}`).join('; ')}`);
  }
  // BENCH_PHASES with BENCH_AB_TREE or BENCH_AB_INIT: the two pages' rounds alternated
  // (BENCH_AB_ROUNDS each), each traced on its own page, each key's rendering phases and
  // main-thread CPU, the median over the rounds of each page.
  if (process.env.BENCH_PHASES && pageB) {
    const oneRound = [...[...QUERY].map((_, i) => QUERY.slice(0, i + 1)), ...[...QUERY].map((_, i) => QUERY.slice(0, QUERY.length - i - 1))];
    const phases = ['UpdateLayoutTree', 'Layout', 'PrePaint', 'Paint', 'Layerize'];
    const perVariant = [new Map(), new Map()];
    const rounds = Number(process.env.BENCH_AB_ROUNDS ?? 4) * 2;
    for (let round = 0; round < rounds; round++) {
      const [p, s] = round % 2 ? [pageB, searchB] : [page, search];
      const cdp = await p.context().newCDPSession(p);
      const events = [];
      cdp.on('Tracing.dataCollected', (x) => events.push(...x.value));
      const traced = new Promise((resolve) => cdp.once('Tracing.tracingComplete', resolve));
      await cdp.send('Tracing.start', { categories: 'toplevel,blink.user_timing,devtools.timeline', transferMode: 'ReportEvents' });
      for (const text of oneRound) {
        if (keyPause > 0) await new Promise((r) => setTimeout(r, keyPause));
        await typeMarked(s, text);
      }
      await cdp.send('Tracing.end');
      await traced;
      await cdp.detach();
      // The page's main thread is the one its marks are on: the trace holds every renderer's.
      const mark = events.find((e) => e.name === 'key-start');
      const mine = events.filter((e) => e.pid === mark?.pid && e.tid === mark?.tid && e.ph === 'X').sort((a, b) => a.ts - b.ts || b.dur - a.dur);
      const marks = (name) => events.filter((e) => e.name === name).map((e) => e.ts).sort((a, b) => a - b);
      const starts = marks('key-start');
      const ends = marks('key-end');
      const top = [];
      for (const e of mine) if (top.length === 0 || e.ts >= top.at(-1).ts + top.at(-1).dur) top.push(e);
      oneRound.forEach((text, i) => {
        const inKey = mine.filter((e) => e.ts >= starts[i] && e.ts < ends[i]);
        const row = Object.fromEntries(phases.map((n) => [n, inKey.filter((e) => e.name === n).reduce((a, e) => a + (e.tdur ?? e.dur), 0) / 1000]));
        row.cpu = top.filter((t) => t.ts + t.dur > starts[i] && t.ts < ends[i]).reduce((a, t) => a + (t.tdur ?? t.dur) * Math.min(1, (Math.min(t.ts + t.dur, ends[i]) - Math.max(t.ts, starts[i])) / t.dur), 0) / 1000;
        row.wall = (ends[i] - starts[i]) / 1000;
        const key = `${i}:${text}`;
        const into = perVariant[round % 2];
        if (!into.has(key)) into.set(key, []);
        into.get(key).push(row);
      });
    }
    // BENCH_AB_TEXTS: the texts printed, comma-separated (default the first letter and the empty box).
    const printed = (process.env.BENCH_AB_TEXTS ?? `${QUERY[0]},`).split(',');
    for (const [name, into] of [['A (this tree)', perVariant[0]], ['B', perVariant[1]]])
      for (const [key, list] of into) {
        if (!printed.includes(key.slice(key.indexOf(':') + 1))) continue;
        const med = (k) => quantile(list.map((r) => r[k]), 0.5).toFixed(2);
        console.log(`  ${name} "${key.split(':')[1]}" (key ${key.split(':')[0]}), thread time median of ${list.length}: ${[...phases, 'cpu', 'wall'].map((k) => `${k} ${med(k)}`).join(', ')}`);
      }
  }
  // BENCH_KEY_PROFILE=N: N more rounds of keys under the sampling profiler, the page's functions
  // by self time per key, apart for the keys that mount nothing (the query's third letter on), or
  // for the text BENCH_KEY_PROFILE_TEXT alone ("f": the first letter, typed and deleted back to).
  // The harness's own share shows too: Playwright's selector engine (`query`, `querySelectorAll`)
  // and the wait for the frame; (program) and (idle) hold the profiler's start and stop.
  if (process.env.BENCH_KEY_PROFILE) {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
    const n = Number(process.env.BENCH_KEY_PROFILE) || 3;
    const oneRound = [...[...QUERY].map((_, i) => QUERY.slice(0, i + 1)), ...[...QUERY].map((_, i) => QUERY.slice(0, QUERY.length - i - 1))];
    const profiled = (t) => (process.env.BENCH_KEY_PROFILE_TEXT !== undefined ? t === process.env.BENCH_KEY_PROFILE_TEXT : t.length > 2);
    const later = oneRound.filter(profiled);
    const self = new Map();
    for (let i = 0; i < n; i++)
      for (const text of oneRound) {
        if (profiled(text)) await cdp.send('Profiler.start');
        await search.evaluate(async (input, value) => {
          const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
          setter.call(input, value);
          input.dispatchEvent(new Event('input', { bubbles: true }));
          await new Promise((r) => requestAnimationFrame(() => { const c = new MessageChannel(); c.port1.onmessage = r; c.port2.postMessage(0); }));
        }, text);
        if (!profiled(text)) continue;
        const { profile } = await cdp.send('Profiler.stop');
        const byId = new Map(profile.nodes.map((x) => [x.id, x]));
        const name = (f) => `${f.functionName || '(anon)'} ${f.url.split('/').pop().split('?')[0]}:${f.lineNumber + 1}`;
        // BENCH_KEY_PROFILE_TOTAL: each function's time with its callees' (once per sample,
        // however deep it recurses), to see which subtree a key's work is in.
        const parent = new Map();
        if (process.env.BENCH_KEY_PROFILE_TOTAL) for (const x of profile.nodes) for (const c of x.children ?? []) parent.set(c, x.id);
        profile.samples.forEach((id, k) => {
          const ms = (profile.timeDeltas[k] ?? 0) / 1000 / (n * later.length);
          const keys = new Set([name(byId.get(id).callFrame)]);
          if (process.env.BENCH_KEY_PROFILE_TOTAL) for (let p = parent.get(id); p !== undefined; p = parent.get(p)) keys.add(name(byId.get(p).callFrame));
          for (const key of keys) self.set(key, (self.get(key) ?? 0) + ms);
        });
      }
    console.log(`${process.env.BENCH_KEY_PROFILE_TOTAL ? 'total' : 'self'} time per key of ${later.length} keys ${process.env.BENCH_KEY_PROFILE_TEXT !== undefined ? `"${process.env.BENCH_KEY_PROFILE_TEXT}"` : 'from the third letter'} (${n} rounds):\n` + [...self].sort((a, b) => b[1] - a[1]).slice(0, Number(process.env.BENCH_KEY_PROFILE_TOP ?? 40)).map(([k, v]) => `  ${v.toFixed(2)} ms  ${k}`).join('\n'));
  }
  // BENCH_RESTYLE=N: the style cost of the first letter's rows alone, in a steadier measure than a
  // frame: with "f" typed, the result list is cloned five times, put beside itself and styled (the
  // copies' style forced, no layout: five copies so that the clock's 0.1 ms steps are small
  // beside it), N rounds of 25 each. With BENCH_AB_CSS or BENCH_AB_JS the rounds alternate
  // between the two variants, with BENCH_AB_INIT or BENCH_AB_TREE between the two pages (A this
  // tree's). Also the whole page's restyle (a custom property changed on the root, every element
  // styled again).
  if (process.env.BENCH_RESTYLE) {
    const n = Number(process.env.BENCH_RESTYLE) || 10;
    const AB = process.env.BENCH_AB_CSS || process.env.BENCH_AB_JS || pageB;
    await search.fill('f');
    if (searchB) await searchB.fill('f');
    await page.waitForTimeout(500);
    const rounds = [[], []];
    const pageRounds = [[], []];
    let elements = 0;
    // The restyles' main-thread CPU from a trace (each forced style pass's thread time), steadier
    // than their wall time on a loaded machine; the wall times are printed beside.
    await browser.startTracing(undefined, { categories: ['devtools.timeline', 'blink.user_timing'] });
    for (let round = 0; round < n * (AB ? 2 : 1); round++) {
      const [rows, whole, count] = await (pageB && round % 2 === 1 ? pageB : page).evaluate(async ([css, code, on, round]) => {
        let el = document.getElementById('bench-ab');
        if (!el) document.head.append((el = Object.assign(document.createElement('style'), { id: 'bench-ab' })));
        el.textContent = on ? css : '';
        if (code) new Function('on', code)(on);
        getComputedStyle(document.body).color;
        await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
        const root = document.querySelector('[data-testid=parameter-search-results]');
        // The rows as the first round found them: a variant that moves the page's layout (a style
        // sheet taken away) would let the list draw other rows.
        const template = (globalThis.__benchRestyleRows ??= root.cloneNode(true));
        const med = (v) => v.sort((a, b) => a - b)[v.length >> 1];
        const rows = [];
        const whole = [];
        for (let i = 0; i < 25; i++) {
          const copies = Array.from({ length: 5 }, () => template.cloneNode(true));
          performance.mark(`restyle-rows-start-${round}`);
          const start = performance.now();
          root.parentNode.append(...copies);
          getComputedStyle(copies.at(-1).lastElementChild ?? copies.at(-1)).color;
          rows.push(performance.now() - start);
          performance.mark(`restyle-rows-end-${round}`);
          for (const copy of copies) copy.remove();
          getComputedStyle(document.body).color;
          performance.mark(`restyle-page-start-${round}`);
          const t = performance.now();
          document.documentElement.style.setProperty('--bench-restyle', String(i));
          getComputedStyle(document.body).color;
          whole.push(performance.now() - t);
          performance.mark(`restyle-page-end-${round}`);
        }
        document.documentElement.style.removeProperty('--bench-restyle');
        return [med(rows), med(whole), template.querySelectorAll('*').length + 1];
      }, [process.env.BENCH_AB_CSS ?? '', process.env.BENCH_AB_JS ?? '', !pageB && AB ? round % 2 === 1 : false, round]);
      rounds[round % 2 && AB ? 1 : 0].push(rows);
      pageRounds[round % 2 && AB ? 1 : 0].push(whole);
      elements = count;
    }
    const traced = JSON.parse((await browser.stopTracing()).toString()).traceEvents;
    const cpuOf = (what, round) => {
      const starts = traced.filter((e) => e.name === `restyle-${what}-start-${round}`).sort((a, b) => a.ts - b.ts);
      const ends = traced.filter((e) => e.name === `restyle-${what}-end-${round}`).sort((a, b) => a.ts - b.ts);
      const pid = starts[0]?.pid;
      const styles = traced.filter((e) => e.pid === pid && e.ph === 'X' && e.name === 'UpdateLayoutTree');
      return starts.map((st, k) => styles.filter((e) => e.ts >= st.ts && e.ts < ends[k].ts).reduce((a, e) => a + (e.tdur ?? e.dur), 0) / 1000);
    };
    const cpu = [[], []];
    const pageCpu = [[], []];
    for (let round = 0; round < n * (AB ? 2 : 1); round++) {
      cpu[round % 2 && AB ? 1 : 0].push(quantile(cpuOf('rows', round), 0.5));
      pageCpu[round % 2 && AB ? 1 : 0].push(quantile(cpuOf('page', round), 0.5));
    }
    const elementsAll = await page.evaluate(() => document.querySelectorAll('*').length);
    for (const [name, i] of AB ? (pageB ? [['A (this page)', 0], ['B (the second page)', 1]] : [['A (off)', 0], ['B (on)', 1]]) : [['', 0]])
      console.log(`restyle${name ? ` ${name}` : ''}: five copies of the first letter's ${elements} result elements inserted and styled, CPU median of round medians ${quantile(cpu[i], 0.5).toFixed(2)} ms (rounds ${cpu[i].map((x) => x.toFixed(2)).join(' ')}), wall ${quantile(rounds[i], 0.5).toFixed(2)} ms; the whole page's ${elementsAll} elements CPU ${quantile(pageCpu[i], 0.5).toFixed(2)} ms, wall ${quantile(pageRounds[i], 0.5).toFixed(2)} ms`);
    await search.fill('');
    if (searchB) await searchB.fill('');
    await page.waitForTimeout(300);
  }
  // BENCH_SELECTOR_STATS=N: N more rounds of keys traced with Chromium's selector statistics and
  // its invalidation tracking, for the text BENCH_KEY_PROFILE_TEXT (default "f", the first letter
  // typed): which style rules cost the most time and match attempts in that key's restyles, and
  // what invalidated the elements restyled. The statistics slow matching down, so they give the
  // split between rules, not the restyle's own time.
  if (process.env.BENCH_SELECTOR_STATS) {
    const n = Number(process.env.BENCH_SELECTOR_STATS) || 3;
    const target = process.env.BENCH_KEY_PROFILE_TEXT ?? 'f';
    const oneRound = [...[...QUERY].map((_, i) => QUERY.slice(0, i + 1)), ...[...QUERY].map((_, i) => QUERY.slice(0, QUERY.length - i - 1))];
    const { events, main } = await traceWhile('devtools.timeline,blink.user_timing,disabled-by-default-blink.debug,disabled-by-default-devtools.timeline.invalidationTracking', async () => {
      for (let i = 0; i < n; i++)
        for (const text of oneRound)
          await search.evaluate(async (input, [value, marked]) => {
            const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
            if (marked) performance.mark('stats-start');
            setter.call(input, value);
            input.dispatchEvent(new Event('input', { bubbles: true }));
            await new Promise((r) => requestAnimationFrame(() => { const c = new MessageChannel(); c.port1.onmessage = r; c.port2.postMessage(0); }));
            if (marked) performance.mark('stats-end');
          }, [text, text === target]);
    });
    const marks = (name) => events.filter((e) => e.name === name).map((e) => e.ts).sort((a, b) => a - b);
    const starts = marks('stats-start');
    const ends = marks('stats-end');
    const inKey = (e) => e.tid === main && starts.some((s, i) => e.ts >= s && e.ts < ends[i]);
    const bySelector = new Map();
    for (const e of events.filter((e) => e.name === 'SelectorStats' && inKey(e)))
      for (const t of e.args?.selector_stats?.selector_timings ?? []) {
        const row = bySelector.get(t.selector) ?? { us: 0, attempts: 0, matches: 0, rejects: 0 };
        row.us += t['elapsed (us)'] ?? 0;
        row.attempts += t.match_attempts ?? 0;
        row.matches += t.match_count ?? 0;
        row.rejects += t.fast_reject_count ?? 0;
        bySelector.set(t.selector, row);
      }
    const rows = [...bySelector].sort((a, b) => b[1].us - a[1].us);
    const total = rows.reduce((a, [, r]) => a + r.us, 0);
    const styled = events.filter((e) => e.name === 'UpdateLayoutTree' && e.ph === 'X' && inKey(e));
    console.log(`"${target}" over ${starts.length} keys: ${styled.length} style passes, ${(styled.reduce((a, e) => a + e.dur, 0) / 1000 / starts.length).toFixed(1)} ms a key (slowed by the statistics), elements ${styled.map((e) => e.args?.elementCount ?? '?').join('+')}; ${rows.length} selectors tried, ${(total / 1000 / starts.length).toFixed(2)} ms of matching a key`);
    console.log(rows.slice(0, Number(process.env.BENCH_SELECTOR_TOP ?? 40)).map(([sel, r]) => `  ${(r.us / 1000 / starts.length).toFixed(3)} ms ${((100 * r.us) / total).toFixed(1)}%  attempts ${Math.round(r.attempts / starts.length)}  matches ${Math.round(r.matches / starts.length)}  fast-rejected ${Math.round(r.rejects / starts.length)}  ${sel.slice(0, 160)}`).join('\n'));
    // The paints of the first of those keys: which layer each one recorded, and how long it took.
    if (process.env.BENCH_SELECTOR_PAINTS)
      for (const e of events.filter((e) => e.tid === main && e.ph === 'X' && ['Paint', 'Layout', 'UpdateLayoutTree', 'PrePaint', 'Layerize'].includes(e.name) && e.ts >= starts[0] && e.ts < ends[0]))
        console.log(`  ${e.name} ${(e.dur / 1000).toFixed(2)} ms ${JSON.stringify(e.args?.data ?? e.args?.beginData ?? e.args ?? {}).slice(0, 200)}`);
    // What scheduled the restyles: each invalidation's kind and what changed.
    const reasons = new Map();
    for (const e of events.filter((e) => /Invalidation/.test(e.name) && inKey(e))) {
      const d = e.args?.data ?? {};
      const key = `${e.name}: ${d.reason ?? ''} ${d.changedClass ?? d.changedAttribute ?? d.changedId ?? d.changedPseudo ?? ''} ${d.selectorPart ?? d.invalidationList?.map((l) => JSON.stringify(l)).join(' ') ?? ''} ${d.nodeName ?? ''}`.slice(0, 200);
      reasons.set(key, (reasons.get(key) ?? 0) + 1);
    }
    console.log(`invalidations a key:\n${[...reasons].sort((a, b) => b[1] - a[1]).slice(0, 30).map(([k, c]) => `  ${(c / starts.length).toFixed(1)}  ${k}`).join('\n')}`);
  }
  // Which keys cost: the median of each text the box held (typed, then deleted back).
  console.log(`per key (median ms): ${Object.entries(byText).map(([t, v]) => `"${t}" ${quantile(v, 0.5).toFixed(1)}`).join(', ')}`);
  console.log(`load average at the end: ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}`);
} finally {
  await browser.close();
  await close();
}
