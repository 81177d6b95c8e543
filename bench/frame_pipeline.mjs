// Where a frame's time goes beyond the page's main thread: a trace of some page work with the
// compositor's categories, split into frames (from one frame's animation callbacks to the
// next's) and, in each frame, the thread time of the renderer's main thread by lifecycle phase,
// of its compositor thread, of the raster workers (software raster, headless without a GPU)
// and of the display compositor that draws and swaps the frame. A frame arrives late when any
// of these runs long, not only the main thread.
import { pct } from './frame_work.mjs';

const CATEGORIES = ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'blink', 'cc', 'viz', 'gpu', 'toplevel'];

// Main-thread phases by the trace events that hold them (thread time; an event inside another
// of its phase, such as the table's paint inside the document's, counts once).
const PHASES = [
  ['script', ['FireAnimationFrame', 'EventDispatch']],
  ['style+layout', ['UpdateLayoutTree', 'Layout']],
  ['prepaint', ['PrePaint']],
  ['paint', ['Paint']],
  ['layerize', ['Layerize']],
  ['commit', ['Commit']],
];

/** Per-frame thread time of each stage over `work` on `page`, with what `work` returned. */
export async function framePipeline(browser, page, work) {
  await browser.startTracing(page, { categories: CATEGORIES });
  const result = await work();
  const events = JSON.parse((await browser.stopTracing()).toString()).traceEvents;
  const threads = new Map();
  for (const e of events) if (e.ph === 'M' && e.name === 'thread_name') threads.set(`${e.pid}:${e.tid}`, e.args.name);
  const main = events.find((e) => e.ph === 'M' && e.name === 'thread_name' && e.args?.name === 'CrRendererMain');
  if (!main) return { result, frames: 0 };
  const complete = events.filter((e) => e.ph === 'X' && e.dur > 0).sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  const starts = [];
  for (const e of complete) if (e.pid === main.pid && e.tid === main.tid && e.name === 'FireAnimationFrame' && (starts.length === 0 || e.ts - starts.at(-1) > 4000)) starts.push(e.ts);
  const frames = Math.max(0, starts.length - 1);
  const frameOf = (ts) => {
    if (frames === 0 || ts < starts[0] || ts >= starts.at(-1)) return -1;
    let lo = 0;
    let hi = starts.length - 1;
    while (hi - lo > 1) {
      const mid = (lo + hi) >> 1;
      if (starts[mid] <= ts) lo = mid;
      else hi = mid;
    }
    return lo;
  };
  const stage = (e) => {
    const name = threads.get(`${e.pid}:${e.tid}`) ?? '';
    if (e.pid === main.pid && e.tid === main.tid) return 'main';
    if (e.pid === main.pid && name === 'Compositor') return 'compositor';
    if (e.pid === main.pid && /^(ThreadPoolForegroundWorker|CompositorTileWorker)/.test(name)) return 'raster';
    if (name === 'VizCompositorThread' || name === 'CrGpuMain') return 'display';
    return null;
  };
  const stages = ['main', 'compositor', 'raster', 'display'];
  const perFrame = Object.fromEntries([...stages, ...PHASES.map(([p]) => p)].map((k) => [k, new Array(frames).fill(0)]));
  const rasterTasks = new Array(frames).fill(0);
  // Top-level tasks only, per thread: a task run inside another is in its time already.
  const ends = new Map();
  const phaseEnds = new Map();
  for (const e of complete) {
    const s = stage(e);
    if (!s) continue;
    const f = frameOf(e.ts);
    if (f < 0) continue;
    const ms = (e.tdur ?? e.dur) / 1000;
    if (s === 'raster' && e.name === 'RasterTask') rasterTasks[f]++;
    if (s === 'main')
      for (const [phase, names] of PHASES)
        if (names.includes(e.name) && e.ts >= (phaseEnds.get(phase) ?? 0)) {
          phaseEnds.set(phase, e.ts + e.dur);
          perFrame[phase][f] += ms;
        }
    const key = `${e.pid}:${e.tid}`;
    if (e.ts < (ends.get(key) ?? 0)) continue;
    ends.set(key, e.ts + e.dur);
    perFrame[s][f] += ms;
  }
  return { result, frames, perFrame, rasterTasks };
}

/** A few lines: each stage's thread time per frame (mean, p95) and the raster tasks per frame. */
export function describePipeline({ frames, perFrame, rasterTasks }) {
  if (!frames) return 'no frame traced';
  const line = (k) => {
    const v = [...perFrame[k]].sort((a, b) => a - b);
    const mean = v.reduce((s, x) => s + x, 0) / v.length;
    return `${k} mean ${mean.toFixed(2)}, p95 ${pct(v, 0.95).toFixed(2)}`;
  };
  const tasks = [...rasterTasks].sort((a, b) => a - b);
  // The frames that paint: on a composited scroll area, those where rows came or went.
  const painting = [...perFrame.paint.keys()].filter((f) => perFrame.paint[f] > 0.05);
  const meanOver = (k) => painting.reduce((s, f) => s + perFrame[k][f], 0) / Math.max(1, painting.length);
  return [
    `${frames} frames; thread time a frame (ms): ${['main', 'compositor', 'raster', 'display'].map(line).join('; ')}`,
    `main thread by phase (ms): ${PHASES.map(([p]) => line(p)).join('; ')}`,
    `raster tasks a frame: mean ${(tasks.reduce((s, x) => s + x, 0) / tasks.length).toFixed(1)}, p95 ${pct(tasks, 0.95)}`,
    `the ${painting.length} frames that paint, mean (ms): ${[...PHASES.map(([p]) => p), 'raster', 'display'].map((k) => `${k} ${meanOver(k).toFixed(2)}`).join(', ')}`,
  ].join('\n          ');
}
