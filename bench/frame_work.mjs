// The renderer main thread's busy time in each frame of some page work, read from a light
// trace (from one frame's animation callbacks to the next's, top-level tasks only): what a
// frame costs the page, apart from the jitter of the frame clock on a loaded machine.

/** The busy milliseconds of each frame of `work` on `page` (wall and thread time), sorted, with what `work` returned. */
export async function frameWork(browser, page, work) {
  // BENCH_LAYOUT_STACKS=1: the script stack that forced each style or layout update (a heavier trace).
  const stacks = process.env.BENCH_LAYOUT_STACKS ? ['disabled-by-default-devtools.timeline.stack'] : [];
  await browser.startTracing(page, { categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline', ...stacks] });
  const result = await work();
  const events = JSON.parse((await browser.stopTracing()).toString()).traceEvents;
  // The trace holds every renderer of the browser: a bench with several pages (one per work tree
  // compared) wants the one that did the work, the busiest.
  const mains = new Set(events.filter((e) => e.ph === 'M' && e.name === 'thread_name' && e.args?.name === 'CrRendererMain').map((e) => `${e.pid}:${e.tid}`));
  const byThread = new Map();
  for (const e of events) {
    const key = `${e.pid}:${e.tid}`;
    if (e.ph === 'X' && mains.has(key)) (byThread.get(key) ?? byThread.set(key, []).get(key)).push(e);
  }
  const mine = [...byThread.values()].reduce((a, b) => (b.length > a.length ? b : a), []).sort((a, b) => a.ts - b.ts);
  // One start a frame: a frame runs every animation callback asked for it, one after the other.
  const starts = [];
  for (const e of mine) if (e.name === 'FireAnimationFrame' && (starts.length === 0 || e.ts - starts.at(-1) > 4000)) starts.push(e.ts);
  const busy = new Array(Math.max(0, starts.length - 1)).fill(0);
  // The same tasks' thread time: on a loaded machine a task's wall time also counts the time
  // the thread waited for a core.
  const cpu = new Array(busy.length).fill(0);
  let f = 0;
  let end = 0;
  for (const e of mine) {
    // Top-level tasks only: a task run inside another is already in its time.
    if (e.name !== 'RunTask' || e.ts < starts[0] || e.ts < end) continue;
    end = e.ts + e.dur;
    while (f < starts.length - 1 && e.ts >= starts[f + 1]) f++;
    if (f < busy.length) {
      busy[f] += e.dur / 1000;
      cpu[f] += (e.tdur ?? e.dur) / 1000;
    }
  }
  // Milliseconds by trace event name over the frames (nested events counted in their own name
  // too): where the work went.
  const byName = {};
  for (const e of mine) if (starts.length > 1 && e.ts >= starts[0] && e.ts < starts.at(-1)) byName[e.name] = (byName[e.name] ?? 0) + e.dur / 1000;
  // `events`: the main thread's complete events in time order, for a bench that splits the work
  // by what started it (the input event a task dispatched).
  return { result, busy: busy.sort((a, b) => a - b), cpu: cpu.sort((a, b) => a - b), byName, events: mine };
}

/** The p-th fraction of sorted values. */
export const pct = (sorted, p) => sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))];

/** Median, p90, p95, max and the count over a 60 Hz frame's 16.7 ms. */
export const describeFrames = (busy) =>
  busy.length === 0
    ? 'no frame'
    : `median ${pct(busy, 0.5).toFixed(1)} ms, p90 ${pct(busy, 0.9).toFixed(1)} ms, p95 ${pct(busy, 0.95).toFixed(1)} ms, max ${busy.at(-1).toFixed(1)} ms, ${busy.filter((b) => b > 16.7).length} of ${busy.length} over 16.7 ms`;
