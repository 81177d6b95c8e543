// A drag across the technicians' columns of a day of 500 appointments over 60 technicians in the
// planning page, in headless Chromium against the devserver (the small demo plus 54 technicians
// and 500 appointments on one day), on the screens harness page in React's production build
// served by Vite (as the shipped page runs it). Per drag, from the press to a moment after the
// drop: the intervals between animation frames, the main thread's work in each frame (wall and
// thread time), and the work of the tasks that handled the press, the drop and each pointer
// move (those that moved the dragged copy to another slot are the heavy ones). Figures only.
// Run from the repository after building both trees:
//   node bench/planning_drag_bench.mjs
// BENCH_RUNS drags per variant (3); BENCH_REACT=development for React's development build (what
// the end-to-end pages run); BENCH_TREES=/path/a,/path/b adds the page of other work trees (each
// with its web/node_modules) as variants against the same devserver, alternated drag by drag
// with this tree's (A/B at the same load); BENCH_VARIANTS a JSON list of {name, css}: style
// sheets laid over this tree's page, alternated the same way; BENCH_PROFILE=1 the page's
// functions by self time during the first drag.
import { randomUUID } from 'node:crypto';
import os from 'node:os';
import path from 'node:path';
import { frameWork } from './frame_work.mjs';
import { openSignedInSalesHarness, repo, startPageBenchServers, webRequire } from './page_bench_servers.mjs';
const { chromium } = webRequire('playwright-core');

const DAY = '2026-02-03';
const APPOINTMENTS = 500;
const TECHNICIANS = 60;
const RUNS = Math.max(1, Number(process.env.BENCH_RUNS ?? 3));
const MODE = process.env.BENCH_REACT === 'development' ? 'development' : 'production';
const STYLES = JSON.parse(process.env.BENCH_VARIANTS ?? '[]');
const TREES = (process.env.BENCH_TREES ?? '').split(',').filter(Boolean).map((t) => path.resolve(t));
// BENCH_PROFILE=1: the page's functions by self and by total time during the first drag;
// BENCH_PROFILE=drop: during its drop only; BENCH_PROFILE=start: its drag start only (the first move).
// With several variants, the first drag of each is profiled (BENCH_PROFILE_AT another). BENCH_FUNCS=regex adds the total time
// of the functions it matches, in or out of the top (e.g. BENCH_FUNCS='refresh|eventView').
const PROFILE = process.env.BENCH_PROFILE ?? '';
// BENCH_PROFILE_AT=k profiles each variant's drag k (0, the first, which also pays for what runs the first time).
const PROFILE_AT = Math.max(0, Number(process.env.BENCH_PROFILE_AT ?? 0));
// BENCH_SAVE_DELAY_MS=n: each save (PATCH) answered n ms later, as a server farther than the devserver would.
const SAVE_DELAY_MS = Math.max(0, Number(process.env.BENCH_SAVE_DELAY_MS ?? 0));
// BENCH_ALLOC=1: what the page's functions allocate during each variant's drag BENCH_PROFILE_AT (its
// press, moves and drop; V8's sampling heap profiler), by function, the largest first.
const ALLOC = Boolean(process.env.BENCH_ALLOC);
// BENCH_HEAP=1: the page's JavaScript heap after a full collection, after each drag (a heap that
// grows drag by drag holds what the drags made), and at the end what it holds by constructor (a
// heap snapshot's objects by their own size).
const HEAP = Boolean(process.env.BENCH_HEAP);

/** The heap's live size after a full collection, in MB. */
async function heapAfterCollection(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('HeapProfiler.collectGarbage');
  const { usedSize } = await cdp.send('Runtime.getHeapUsage');
  await cdp.detach();
  return usedSize / 2 ** 20;
}

/** A heap snapshot's objects by constructor: count and own size, the largest first. */
async function heapByConstructor(page, top) {
  const cdp = await page.context().newCDPSession(page);
  const chunks = [];
  cdp.on('HeapProfiler.addHeapSnapshotChunk', ({ chunk }) => chunks.push(chunk));
  await cdp.send('HeapProfiler.enable');
  await cdp.send('HeapProfiler.takeHeapSnapshot', { reportProgress: false, captureNumericValue: false });
  await cdp.detach();
  const snapshot = JSON.parse(chunks.join(''));
  const fields = snapshot.snapshot.meta.node_fields;
  const types = snapshot.snapshot.meta.node_types[0];
  const [typeAt, nameAt, sizeAt] = ['type', 'name', 'self_size'].map((f) => fields.indexOf(f));
  const byName = new Map();
  let all = 0;
  for (let i = 0; i < snapshot.nodes.length; i += fields.length) {
    const type = types[snapshot.nodes[i + typeAt]];
    const name = type === 'object' || type === 'closure' ? `${snapshot.strings[snapshot.nodes[i + nameAt]]} (${type})` : `(${type})`;
    const size = snapshot.nodes[i + sizeAt];
    all += size;
    const seen = byName.get(name) ?? { count: 0, size: 0 };
    seen.count += 1;
    seen.size += size;
    byName.set(name, seen);
  }
  // The strings by what they begin with (their first 24 characters): texts kept many times over.
  const strings = new Map();
  for (let i = 0; i < snapshot.nodes.length; i += fields.length)
    if (types[snapshot.nodes[i + typeAt]] === 'string') {
      const text = snapshot.strings[snapshot.nodes[i + nameAt]] ?? '';
      const key = JSON.stringify(text.slice(0, 24));
      const seen = strings.get(key) ?? { count: 0, size: 0 };
      seen.count += 1;
      seen.size += snapshot.nodes[i + sizeAt];
      strings.set(key, seen);
    }
  const mb = (n) => (n / 2 ** 20).toFixed(2);
  const stringsTop = [...strings].sort((a, b) => b[1].size - a[1].size).slice(0, top).map(([key, { count, size }]) => `  ${mb(size)} MB, ${count}: ${key}`).join('\n');
  return `strings by their start:\n${stringsTop}\n${mb(all)} MB in ${snapshot.nodes.length / fields.length} objects; by constructor:\n${[...byName].sort((a, b) => b[1].size - a[1].size).slice(0, top).map(([name, { count, size }]) => `  ${mb(size)} MB, ${count}: ${name}`).join('\n')}`;
}
// BENCH_SCREENSHOTS=dir: each variant's page after its last drop, planning-drop-<variant>.png there.
const SCREENSHOTS = process.env.BENCH_SCREENSHOTS ?? '';

const { origin, otherOrigins, port, token, password, close } = await startPageBenchServers({
  demo: 'small',
  cacheName: `vorlane-planning-drag-bench-vite-${MODE}`,
  mode: MODE,
  otherWebDirs: TREES.map((t) => path.join(t, 'web')),
});
// Each variant drags in its own page: this tree's, the other trees', and this tree's again under
// each style sheet.
const VARIANTS = [
  { name: TREES.length ? path.basename(repo) : 'page', origin, css: '' },
  ...TREES.map((t, i) => ({ name: path.basename(t), origin: otherOrigins[i], css: '' })),
  ...STYLES.map(({ name, css }) => ({ name, origin, css })),
];
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--headless', '--no-sandbox', '--disable-gpu'] });
const api = `http://127.0.0.1:${port}/api/`;
const hook = async (name, body) => {
  const answer = await fetch(`${api}_devserver/${name}`, { method: 'POST', headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' }, body: JSON.stringify(body) });
  if (!answer.ok) throw new Error(`${name}: ${answer.status} ${await answer.text()}`);
  return answer.json();
};

const at = (values, q) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * q))] : NaN;
};
const f1 = (v) => v.toFixed(1);
/** A variant's style sheet laid over the page, in place of the last one. */
const withVariantStyle = (page, css) =>
  page.evaluate((text) => {
    document.getElementById('bench-variant')?.remove();
    if (!text) return;
    const style = document.createElement('style');
    style.id = 'bench-variant';
    style.textContent = text;
    document.head.appendChild(style);
  }, css);

/**
 * The top-level tasks of a trace with the input events they dispatched: the press's, the drop's
 * (and what ran after it until the page was idle again) and the pointer moves'.
 */
function tasksByInput(events) {
  const tasks = [];
  let current = null;
  for (const e of events) {
    if (e.name === 'RunTask' && (!current || e.ts >= current.ts + current.dur)) {
      current = { ts: e.ts, dur: e.dur, tdur: e.tdur ?? e.dur, types: new Set(), names: {} };
      tasks.push(current);
    } else if (current && e.ts < current.ts + current.dur) {
      if (e.name === 'EventDispatch') current.types.add(e.args?.data?.type);
      current.names[e.name] = (current.names[e.name] ?? 0) + e.dur / 1000;
      // How many elements had their style computed again: what a class switch costs.
      if (e.name === 'UpdateLayoutTree') current.styled = (current.styled ?? 0) + (e.args?.elementCount ?? e.args?.data?.elementCount ?? 0);
      // How much of the layout tree each layout had to lay out again.
      if (e.name === 'Layout' && e.args?.beginData) (current.layouts ??= []).push(`${e.args.beginData.dirtyObjects}/${e.args.beginData.totalObjects}${e.args.beginData.partialLayout ? ' partial' : ''}`);
      // With BENCH_LAYOUT_STACKS: the script that forced a style or layout update, its top frames.
      const stack = e.args?.beginData?.stackTrace ?? e.args?.data?.stackTrace;
      if ((e.name === 'Layout' || e.name === 'UpdateLayoutTree') && stack?.length && e.dur > 300)
        (current.forced ??= []).push(`${e.name} ${(e.dur / 1000).toFixed(1)} by ${stack.slice(0, 4).map((f) => `${f.functionName || '(anonymous)'} ${f.url.split('/').pop().split('?')[0]}:${f.lineNumber}`).join(' < ')}`);
    }
  }
  const press = tasks.find((t) => t.types.has('pointerdown') || t.types.has('mousedown'));
  // BENCH_TASKS=1 lists the tasks over 8 ms after the press (BENCH_TASKS=n: over n ms), with what
  // their time went to by trace event for those over 40 ms (over n ms when n is given).
  const listOver = Number(process.env.BENCH_TASKS) > 1 ? Number(process.env.BENCH_TASKS) * 1000 : 8000;
  const namesOver = Number(process.env.BENCH_TASKS) > 1 ? listOver : 40000;
  if (process.env.BENCH_TASKS && press)
    console.log(tasks.filter((t) => t.dur > listOver).map((t) => `  +${((t.ts - press.ts) / 1000).toFixed(0)} ms: ${(t.dur / 1000).toFixed(1)} ms, ${t.styled ?? 0} elements styled${t.layouts ? `, laid out ${t.layouts.join(' ')}` : ''} [${[...t.types].join(' ')}]${t.forced ? `\n    forced: ${t.forced.join('\n    forced: ')}` : ''}${t.dur > namesOver ? ` ${Object.entries(t.names).filter(([n]) => !/RunTask|EventDispatch/.test(n)).sort((a, b) => b[1] - a[1]).slice(0, 8).map(([n, ms]) => `${n} ${ms.toFixed(1)}`).join(', ')}` : ''}`).join('\n'));
  // The frames whose work is over 16.7 ms, by where they fall: the press and the drag start (up to
  // the second move), the moves, and from the release on. With BENCH_TASKS, each is listed with its
  // tasks over 1 ms.
  const heavyFrames = { start: 0, moves: 0, drop: 0 };
  const release = tasks.find((t) => t.types.has('pointerup') || t.types.has('mouseup'));
  const secondMove = press ? tasks.filter((t) => t.ts > press.ts && (t.types.has('pointermove') || t.types.has('mousemove')))[1] : undefined;
  if (press) {
    const starts = [];
    for (const e of events) if (e.name === 'FireAnimationFrame' && (starts.length === 0 || e.ts - starts.at(-1) > 4000)) starts.push(e.ts);
    for (let f = 0; f + 1 < starts.length; ++f) {
      const inFrame = tasks.filter((t) => t.ts >= starts[f] && t.ts < starts[f + 1]);
      const work = inFrame.reduce((sum, t) => sum + t.dur, 0) / 1000;
      if (work > 16.7 && starts[f + 1] > press.ts) {
        if (release && starts[f + 1] > release.ts) heavyFrames.drop += 1;
        else if (!secondMove || starts[f] < secondMove.ts) heavyFrames.start += 1;
        else heavyFrames.moves += 1;
      }
      if (process.env.BENCH_TASKS && work > 16.7)
        console.log(`  frame at +${((starts[f] - press.ts) / 1000).toFixed(0)} ms: ${work.toFixed(1)} ms of work: ${inFrame.filter((t) => t.dur > 1000).map((t) => `+${((t.ts - press.ts) / 1000).toFixed(0)} ${(t.dur / 1000).toFixed(1)} [${[...t.types].slice(0, 2).join(' ')}] ${Object.entries(t.names).filter(([n]) => !/RunTask|EventDispatch|^V8\./.test(n)).sort((a, b) => b[1] - a[1]).slice(0, 3).map(([n, ms]) => `${n} ${ms.toFixed(1)}`).join(', ')}`).join(' | ')}`);
    }
  }
  // BENCH_TIMELINE=1: from the release on, every frame's start and every task over 0.5 ms.
  if (process.env.BENCH_TIMELINE && release) {
    const marks = [
      ...events.filter((e) => e.name === 'FireAnimationFrame' && e.ts >= release.ts - 20000).map((e) => ({ ts: e.ts, text: 'frame' })),
      ...tasks.filter((t) => t.ts >= release.ts && t.dur > 500).map((t) => ({ ts: t.ts, text: `task ${(t.dur / 1000).toFixed(1)} [${[...t.types].slice(0, 2).join(' ')}] ${Object.entries(t.names).filter(([n]) => !/RunTask|EventDispatch|^V8\./.test(n)).sort((a, b) => b[1] - a[1]).slice(0, 4).map(([n, ms]) => `${n} ${ms.toFixed(1)}`).join(', ')}` })),
    ].sort((a, b) => a.ts - b.ts);
    let lastFrame = -1;
    console.log(marks.filter((m) => (m.text === 'frame' ? (m.ts - lastFrame > 4000 ? ((lastFrame = m.ts), true) : false) : true)).map((m) => `  ${((m.ts - release.ts) / 1000).toFixed(1)} ${m.text}`).join('\n'));
  }
  const upAt = tasks.findIndex((t) => t.types.has('pointerup') || t.types.has('mouseup'));
  // The drop: the release's task and every task after it (the store's save, the page's render,
  // the calendar's update), the page doing nothing else then.
  const drop = upAt < 0 ? [] : tasks.slice(upAt);
  const moves = tasks.slice(tasks.indexOf(press) + 1, upAt < 0 ? tasks.length : upAt).filter((t) => t.types.has('pointermove') || t.types.has('mousemove'));
  // The drag starts at the first move past the library's few pixels: the bench's first one.
  const start = moves.shift();
  return {
    press: press ? press.dur / 1000 : NaN,
    start: start ? start.dur / 1000 : NaN,
    // The main thread's own time (CPU), which a loaded machine stretches less than the wall time.
    startCpu: start ? start.tdur / 1000 : NaN,
    // What the drag start's task spent its time on: script, style, layout (nested events in their own name too).
    startNames: start ? start.names : {},
    dropCpu: drop.reduce((sum, t) => sum + t.tdur, 0) / 1000,
    drop: drop.reduce((sum, t) => sum + t.dur, 0) / 1000,
    dropLongest: drop.reduce((m, t) => Math.max(m, t.dur), 0) / 1000,
    moves: moves.map((t) => t.dur / 1000),
    heavyFrames,
    // The long tasks from the press on, for a profile split by task.
    long: press ? tasks.filter((t) => t.ts >= press.ts && t.dur > listOver) : [],
    pressTs: press?.ts ?? 0,
  };
}

try {
  console.log(`load average at the start: ${os.loadavg().map((l) => l.toFixed(1)).join(' ')} on ${os.cpus().length} cores; React ${MODE} build`);
  const pageErrors = [];
  const pageOf = new Map();
  for (const o of new Set(VARIANTS.map((v) => v.origin))) {
    const p = await openSignedInSalesHarness(browser, { origin: o, port, password, viewport: { width: 1500, height: 900 }, harness: 'screens' });
    p.on('pageerror', (e) => pageErrors.push(e.message));
    if (SAVE_DELAY_MS > 0)
      await p.route(`http://127.0.0.1:${port}/api/**`, async (route) => {
        if (route.request().method() === 'PATCH') await new Promise((r) => setTimeout(r, SAVE_DELAY_MS));
        await route.continue();
      });
    pageOf.set(o, p);
  }
  const page = pageOf.get(origin);
  const login = await (await fetch(`http://127.0.0.1:${port}/auth/api/auth/login`, { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify({ Email: 'claire.martin', Password: password, RememberMachine: false }) })).json();
  const userId = login.user.id;

  // A demo appointment copied 500 times over the day, spread over 60 technicians who each have
  // the right to appear in the planning.
  const model = await page.evaluate(() => {
    const s = globalThis.screens;
    return s.record('appointment', s.ids('appointment')[0]);
  });
  const right = await page.evaluate(() => {
    const s = globalThis.screens;
    return s.ids('technicianRight').find((id) => s.record('technicianRight', id)?.Label === 'Apparaître dans le planning');
  });
  const added = Array.from({ length: TECHNICIANS - 6 }, (_, i) => ({ Id: randomUUID(), Name: `Technicien ${String(i + 1).padStart(2, '0')}`, DisplayOrder: 10 + i }));
  await hook('act-as', { userId, entity: 'technician', method: 'POST', body: added });
  await hook('act-as', { userId, entity: 'technicianIndividualRight', method: 'POST', body: added.map((t) => ({ Id: randomUUID(), TechnicianId: t.Id, TechnicianRightId: right, HasRight: true })) });
  const technicians = [...(await page.evaluate(() => globalThis.screens.ids('technician'))), ...added.map((t) => t.Id)];
  const clock = (m) => `${DAY}T${String(Math.floor(m / 60)).padStart(2, '0')}:${String(m % 60).padStart(2, '0')}:00`;
  const body = Array.from({ length: APPOINTMENTS }, (_, i) => {
    const minutes = 8 * 60 + ((i * 37) % (9 * 60));
    const copy = { ...model };
    for (const key of ['Id', 'AppointmentNumber', 'ValidationDate', 'IsValidated', 'CreatedDate', 'UpdatedDate']) delete copy[key];
    return { ...copy, TechnicianId: i % 25 === 0 ? null : technicians[i % technicians.length], StartDatetime: clock(minutes), EndDatetime: clock(minutes + 60), Duration: '01:00:00' };
  });
  await hook('act-as', { userId, entity: 'appointment', method: 'POST', body });

  // Each page on the planning of that day, and where its columns in view are.
  const planningOf = new Map();
  for (const [o, p] of pageOf) {
    await p.evaluate(() => globalThis.screens.openTabById('planning'));
    const root = p.locator('[data-planning-page]');
    await root.waitFor({ timeout: 60_000 });
    await root.locator('[data-planning-header] input[type="date"]').fill(DAY);
    // The count the header shows: events built, whether drawn or not.
    await p.waitForFunction((n) => Number(/\d+/.exec(document.querySelector('[data-planning-header] [data-counter="appointments"]')?.textContent ?? '')?.[0] ?? 0) >= n, APPOINTMENTS, { timeout: 60_000 });
    await p.waitForFunction(() => document.querySelectorAll('.ec-event.planning-appointment').length > 0, undefined, { timeout: 60_000 });
    await p.waitForTimeout(1500);
    const drawn = await p.locator('.ec-event.planning-appointment').count();
    const columns = await root.locator('.planning-resource-label').count();
    // The columns in view: a pointer past the calendar's edge scrolls it every frame (its drag
    // scroll), which is another measure.
    const calendar = await root.locator('.planning-calendar').boundingBox();
    const labels = (await root.locator('.planning-resource-label').evaluateAll((nodes) => nodes.map((n) => n.getBoundingClientRect().toJSON()))).filter(
      (l) => l.x > calendar.x + 40 && l.x + l.width < calendar.x + calendar.width - 40,
    );
    planningOf.set(o, { drawn, columns, calendar, labels });
  }
  const { drawn, columns, labels } = planningOf.get(origin);

  const stats = VARIANTS.map(() => ({ intervals: [], busy: [], cpu: [], byName: {}, press: [], start: [], startCpu: [], startNames: [], addedStart: [], addedDrop: [], drop: [], dropCpu: [], dropLongest: [], moves: [], heavy: { start: 0, moves: 0, drop: 0 }, drags: 0 }));
  const dragged = new Set();
  for (let round = 0; round < RUNS * VARIANTS.length; ++round) {
    const variant = round % VARIANTS.length;
    const s = stats[variant];
    const page = pageOf.get(VARIANTS[variant].origin);
    const { calendar, labels } = planningOf.get(VARIANTS[variant].origin);
    await withVariantStyle(page, VARIANTS[variant].css);
    await page.waitForTimeout(300);
    // A movable appointment in the first columns in view, high enough that the pointer never
    // reaches the calendar's lower edge, a different one each drag.
    const first = labels[0];
    const candidates = await page.locator('.ec-event.planning-appointment.ec-draggable').evaluateAll(
      (nodes, area) =>
        nodes
          .map((n) => ({ id: n.dataset.eventId, r: n.getBoundingClientRect() }))
          .filter(({ id, r }) => id.split('#').length === 2 && r.height >= 20 && r.left >= area.left && r.right <= area.right && r.top >= area.top && r.top <= area.lastTop)
          .map(({ id }) => id),
      { left: first.x, right: labels[labels.length - 2].x + first.width, top: calendar.y + 60, lastTop: calendar.y + calendar.height - 200 },
    );
    const id = candidates.find((c) => !dragged.has(c));
    if (!id) {
      const seen = await page.locator('.ec-event.planning-appointment.ec-draggable').evaluateAll((nodes) => nodes.slice(0, 4).map((n) => n.getBoundingClientRect().toJSON()));
      throw new Error(`no appointment left to drag in the first columns (first events at ${JSON.stringify(seen)}, columns from ${first.x})`);
    }
    dragged.add(id);
    const box = await page.locator(`[data-event-id="${id}"]`).boundingBox();
    // The elements the page made (added to the document) at the drag start and at the drop,
    // a count the machine's load does not change: a library that draws its grid or its events
    // again makes them all anew.
    await page.evaluate(() => {
      const a = (window.__added = { marks: [], batches: [] });
      a.observer?.disconnect();
      // Each added subtree counts its elements, itself among them.
      const size = (node) => (node.nodeType === 1 ? 1 + node.getElementsByTagName('*').length : 0);
      a.observer = new MutationObserver((records) => a.batches.push([performance.now(), records.reduce((n, r) => n + [...r.addedNodes].reduce((m, node) => m + size(node), 0), 0)]));
      a.observer.observe(document, { childList: true, subtree: true });
      for (const type of ['pointerdown', 'pointermove', 'pointerup']) addEventListener(type, (e) => a.marks.push([e.timeStamp, type]), { capture: true });
    });
    await page.evaluate(() => {
      window.__frames = [];
      window.__recording = true;
      const tick = (t) => {
        if (!window.__recording) return;
        window.__frames.push(t);
        requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
    });
    const from = { x: box.x + box.width / 2, y: box.y + 6 };
    let previews = 0;
    const cdp = PROFILE && Math.floor(round / VARIANTS.length) === PROFILE_AT ? await page.context().newCDPSession(page) : null;
    const startProfile = async () => {
      await cdp.send('Profiler.enable');
      await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
      await cdp.send('Profiler.start');
    };
    let profile = null;
    const stopProfile = async () => {
      if (cdp && !profile) profile = (await cdp.send('Profiler.stop')).profile;
    };
    if (cdp && PROFILE !== 'drop') await startProfile();
    const heap = ALLOC && Math.floor(round / VARIANTS.length) === PROFILE_AT ? await page.context().newCDPSession(page) : null;
    if (heap) {
      await heap.send('HeapProfiler.enable');
      await heap.send('HeapProfiler.collectGarbage');
      await heap.send('HeapProfiler.startSampling', { samplingInterval: 4096, includeObjectsCollectedByMajorGC: true, includeObjectsCollectedByMinorGC: true });
    }
    const traced = await frameWork(browser, page, async () => {
      await page.mouse.move(from.x, from.y);
      await page.mouse.down();
      // Across the columns in view and two hours down, one move per frame or so.
      const last = labels[labels.length - 1];
      const steps = 90;
      for (let i = 1; i <= steps; ++i) {
        const x = labels[0].x + ((last.x + last.width - labels[0].x) * i) / steps;
        await page.mouse.move(x, from.y + (i / steps) * 160);
        if (i === 1 && PROFILE === 'start') {
          await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0))));
          await stopProfile();
        }
        if (i === steps / 2) previews += await page.locator('.ec-event.ec-preview').count();
        await page.waitForTimeout(8);
      }
      if (cdp && PROFILE === 'drop') await startProfile();
      await page.mouse.up();
      // The drop's work: the save, the page's render and the calendar's update that follow it.
      await page.evaluate(() => new Promise((r) => setTimeout(() => requestAnimationFrame(() => requestAnimationFrame(r)), 400)));
    });
    // A drag that did not start would measure nothing.
    if (previews !== 1) {
      console.log(`drag ${round} (${VARIANTS[variant].name}) of ${id}: no dragged event drawn midway, not counted; page errors: ${pageErrors.join(' | ')}`);
      await page.evaluate(() => (window.__recording = false));
      await page.waitForTimeout(1500);
      continue;
    }
    s.drags += 1;
    if (HEAP) (s.heap ??= []).push(await heapAfterCollection(page));
    const added = await page.evaluate(() => {
      const { marks, batches, observer } = window.__added;
      observer.disconnect();
      const down = marks.findIndex(([, type]) => type === 'pointerdown');
      const moves = marks.slice(down + 1).filter(([, type]) => type === 'pointermove');
      const up = marks.find(([, type]) => type === 'pointerup');
      const within = (from, to) => batches.filter(([t]) => t >= from && t < to).reduce((n, [, c]) => n + c, 0);
      return { start: moves.length > 1 ? within(moves[0][0], moves[1][0]) : NaN, drop: up ? within(up[0], Infinity) : NaN };
    });
    s.addedStart.push(added.start);
    s.addedDrop.push(added.drop);
    s.busy.push(...traced.busy);
    s.cpu.push(...traced.cpu);
    for (const [name, ms] of Object.entries(traced.byName)) s.byName[name] = (s.byName[name] ?? 0) + ms;
    const input = tasksByInput(traced.events);
    s.press.push(input.press);
    s.start.push(input.start);
    s.startCpu.push(input.startCpu);
    s.startNames.push(input.startNames);
    s.drop.push(input.drop);
    s.dropCpu.push(input.dropCpu);
    s.dropLongest.push(input.dropLongest);
    s.moves.push(...input.moves);
    for (const k of ['start', 'moves', 'drop']) s.heavy[k] += input.heavyFrames[k];
    if (heap) {
      const { profile: sampled } = await heap.send('HeapProfiler.stopSampling');
      const bySelf = new Map();
      let all = 0;
      const walk = (node) => {
        const f = node.callFrame;
        const key = `${f.functionName || '(anonymous)'} ${f.url.split('/').pop().split('?')[0]}:${f.lineNumber}`;
        bySelf.set(key, (bySelf.get(key) ?? 0) + node.selfSize);
        all += node.selfSize;
        for (const c of node.children) walk(c);
      };
      walk(sampled.head);
      const kb = (n) => `${(n / 1024).toFixed(0)} kB`;
      console.log(`[${VARIANTS[variant].name}] allocated during drag ${round}: ${kb(all)}, by function:\n${[...bySelf].sort((a, b) => b[1] - a[1]).slice(0, Number(process.env.BENCH_TOP ?? 30)).map(([k, v]) => `  ${kb(v)} ${k}`).join('\n')}`);
      await heap.detach();
    }
    if (cdp) {
      await stopProfile();
      const byNode = new Map(profile.nodes.map((n) => [n.id, n]));
      const parent = new Map();
      for (const n of profile.nodes) for (const c of n.children ?? []) parent.set(c, n.id);
      const keyOf = (f) => `${f.functionName || '(anonymous)'} ${f.url.split('/').pop().split('?')[0]}:${f.lineNumber}`;
      const self = new Map();
      const total = new Map();
      profile.samples.forEach((nodeId, i) => {
        const ms = (profile.timeDeltas[i] ?? 0) / 1000;
        const key = keyOf(byNode.get(nodeId).callFrame);
        self.set(key, (self.get(key) ?? 0) + ms);
        // Each function once per sample, however deep it recurses.
        const seen = new Set();
        for (let id = nodeId; id !== undefined; id = parent.get(id)) seen.add(keyOf(byNode.get(id).callFrame));
        for (const k of seen) total.set(k, (total.get(k) ?? 0) + ms);
      });
      const top = (m) => [...m].filter(([k]) => !/^\((idle|program|root|garbage collector)\)/.test(k)).sort((a, b) => b[1] - a[1]).slice(0, Number(process.env.BENCH_TOP ?? 30)).map(([k, v]) => `  ${v.toFixed(1)} ms ${k}`).join('\n');
      const picked = process.env.BENCH_FUNCS ? new RegExp(process.env.BENCH_FUNCS) : null;
      const named = picked ? [...total].filter(([k]) => picked.test(k)).sort((a, b) => b[1] - a[1]).map(([k, v]) => `  ${v.toFixed(1)} ms ${k}`).join('\n') : '';
      console.log(`[${VARIANTS[variant].name}] profile of drag ${round}\nself time:\n${top(self)}\ntotal time:\n${top(total)}${picked ? `\ntotal time of ${picked.source}:\n${named}` : ''}`);
      // With BENCH_TASKS: the samples of each long task (the profiler's clock is the trace's),
      // by self time and by the time of the page's own functions under them.
      if (process.env.BENCH_TASKS) {
        let at = profile.startTime;
        const samples = profile.samples.map((nodeId, i) => ({ nodeId, at: (at += profile.timeDeltas[i] ?? 0) }));
        for (const t of input.long) {
          const within = samples.filter((p) => p.at >= t.ts && p.at < t.ts + t.dur);
          if (within.length === 0) continue;
          const taskSelf = new Map();
          const taskTotal = new Map();
          within.forEach((p, i) => {
            const ms = ((within[i + 1]?.at ?? p.at + 200) - p.at) / 1000;
            const key = keyOf(byNode.get(p.nodeId).callFrame);
            taskSelf.set(key, (taskSelf.get(key) ?? 0) + ms);
            const seen = new Set();
            for (let id = p.nodeId; id !== undefined; id = parent.get(id)) seen.add(keyOf(byNode.get(id).callFrame));
            for (const k of seen) if (!/react-dom|scheduler|^\(/.test(k)) taskTotal.set(k, (taskTotal.get(k) ?? 0) + ms);
          });
          const few = (m, n) => [...m].filter(([k]) => !/^\((idle|program|root)\)/.test(k)).sort((a, b) => b[1] - a[1]).slice(0, n).map(([k, v]) => `${v.toFixed(1)} ${k}`).join('; ');
          console.log(`  task +${((t.ts - input.pressTs) / 1000).toFixed(0)} ms, ${(t.dur / 1000).toFixed(1)} ms [${[...t.types].join(' ')}]\n    self: ${few(taskSelf, 10)}\n    total: ${few(taskTotal, 16)}`);
        }
      }
    }
    const frames = await page.evaluate(() => {
      window.__recording = false;
      return window.__frames;
    });
    for (let i = 1; i < frames.length; ++i) s.intervals.push(frames[i] - frames[i - 1]);
    await page.waitForTimeout(1500);
  }
  console.log(
    `planning drag, React ${MODE} build: ${APPOINTMENTS} appointments (${drawn} event elements drawn), ${columns} columns (${labels.length} crossed), ${RUNS} drags per variant, alternated; load ${os.loadavg().map((v) => v.toFixed(2)).join(' ')}, ${os.cpus().length} CPUs`,
  );
  VARIANTS.forEach((v, i) => {
    const { intervals, busy, cpu, byName, press, start, startCpu, startNames, addedStart, addedDrop, drop, dropCpu, dropLongest, moves, drags } = stats[i];
    const over = intervals.filter((x) => x > 18).length;
    const heavy = (values) => values.filter((x) => x > 16.7).length;
    if (drags < RUNS) console.log(`[${v.name}] ${RUNS - drags} drag(s) not counted`);
    console.log(`[${v.name}] frame intervals (${intervals.length}): median ${f1(at(intervals, 0.5))} ms, p95 ${f1(at(intervals, 0.95))} ms, max ${f1(at(intervals, 1))} ms, ${over} over 18 ms (${f1((100 * over) / intervals.length)} %)`);
    console.log(
      `[${v.name}]   main-thread work per frame (${busy.length}): median ${f1(at(busy, 0.5))} ms, p95 ${f1(at(busy, 0.95))} ms, max ${f1(at(busy, 1))} ms, ${heavy(busy)} over 16.7 ms; CPU median ${f1(at(cpu, 0.5))} ms, p95 ${f1(at(cpu, 0.95))} ms, ${heavy(cpu)} over 16.7 ms`,
    );
    console.log(
      `[${v.name}]   press task median ${f1(at(press, 0.5))} ms; drag start (first move) median ${f1(at(start, 0.5))} ms (max ${f1(at(start, 1))}); drop, release to idle, median ${f1(at(drop, 0.5))} ms (max ${f1(at(drop, 1))}; its longest task median ${f1(at(dropLongest, 0.5))}); later pointer-move tasks (${moves.length}): median ${f1(at(moves, 0.5))} ms, p95 ${f1(at(moves, 0.95))}, max ${f1(at(moves, 1))}, ${heavy(moves)} over 16.7 ms`,
    );
    console.log(`[${v.name}]   CPU: drag start median ${f1(at(startCpu, 0.5))} ms (max ${f1(at(startCpu, 1))}); drop, release to idle, median ${f1(at(dropCpu, 0.5))} ms (max ${f1(at(dropCpu, 1))})`);
    console.log(`[${v.name}]   frames over 16.7 ms of work in ${drags} drags: ${stats[i].heavy.start} at the press and drag start, ${stats[i].heavy.moves} during the moves, ${stats[i].heavy.drop} from the release on`);
    console.log(`[${v.name}]   elements added to the document, medians: at the drag start ${at(addedStart, 0.5)}, at the drop ${at(addedDrop, 0.5)}`);
    const startBy = (name) => f1(at(startNames.map((n) => n[name] ?? 0), 0.5));
    console.log(`[${v.name}]   drag start's task, medians: script (FunctionCall) ${startBy('FunctionCall')} ms, style (UpdateLayoutTree) ${startBy('UpdateLayoutTree')} ms, layout ${startBy('Layout')} ms`);
    const top = Object.entries(byName).filter(([name]) => name !== 'RunTask' && name !== 'ThreadControllerImpl::RunTask').sort((a, b) => b[1] - a[1]).slice(0, 12);
    console.log(`[${v.name}]   by trace event, ms per drag: ${top.map(([name, ms]) => `${name} ${(ms / Math.max(1, drags)).toFixed(0)}`).join(', ')}`);
  });
  if (pageErrors.length) console.log(`page errors: ${pageErrors.join(' | ')}`);
  if (HEAP)
    for (const [i, v] of VARIANTS.entries()) {
      console.log(`[${v.name}] heap after a full collection, MB, after each drag: ${stats[i].heap.map((x) => x.toFixed(1)).join(', ')}`);
      console.log(`[${v.name}] heap at the end: ${await heapByConstructor(pageOf.get(v.origin), Number(process.env.BENCH_TOP ?? 25))}`);
    }
  if (SCREENSHOTS)
    for (const v of VARIANTS) {
      const p = pageOf.get(v.origin);
      await withVariantStyle(p, v.css);
      await p.waitForTimeout(300);
      await p.screenshot({ path: path.join(SCREENSHOTS, `planning-drop-${v.name}.png`) });
    }
} finally {
  await browser.close();
  await close();
}
