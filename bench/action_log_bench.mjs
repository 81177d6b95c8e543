// The action log in headless Chromium, over the WebAssembly core: (1) the recorder's cost on
// store edits that each run two rules (10,000 edits of a quotation's deposit percentage, timed
// with the recorder unsubscribed and subscribed, rounds alternating); (2) the log page drawing
// its first page of 50 roots from a full log of 1,000 entries, from the render call to the
// frame painted. Run from the repository after building the core:
// `node bench/action_log_bench.mjs` (BENCH_EDITS, BENCH_ROUNDS, BENCH_RUNS change it).
import os from 'node:os';
import path from 'node:path';
import { webDir, webRequire } from './page_bench_servers.mjs';

const EDITS = Number(process.env.BENCH_EDITS ?? 10_000);
const ROUNDS = Number(process.env.BENCH_ROUNDS ?? 20);
const RUNS = Number(process.env.BENCH_RUNS ?? 15);

process.env.NODE_ENV = 'production';
const { createServer } = await import(webRequire.resolve('vite'));
const { chromium } = webRequire('playwright-core');
const load = () => os.loadavg().map((l) => l.toFixed(1)).join(' ');
console.log(`load average at the start: ${load()} on ${os.cpus().length} cores`);
const vite = await createServer({
  mode: 'production',
  define: { 'process.env.NODE_ENV': '"production"' },
  cacheDir: path.join(os.tmpdir(), 'vorlane-action-log-bench-vite'),
  root: webDir,
  configFile: path.join(webDir, 'vite.config.ts'),
  logLevel: 'warn',
  server: { host: '127.0.0.1', port: 0, hmr: false },
});
await vite.listen();
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--headless', '--no-sandbox', '--disable-gpu'] });
try {
  const page = await browser.newPage({ viewport: { width: 1600, height: 1000 } });
  page.on('pageerror', (e) => console.error('page error:', e.message));
  await page.goto(`http://127.0.0.1:${vite.httpServer.address().port}/e2e/harness/actionLogBench.html`, { timeout: 180_000 });
  await page.waitForFunction(() => 'actionLogBench' in window, undefined, { timeout: 180_000 });
  await page.evaluate(() => window.actionLogBench.ready());
  // BENCH_PROFILE=edits|page: where the time of a round of edits with the recorder on, or of the page's draws, goes.
  if (process.env.BENCH_PROFILE) {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
    await page.evaluate((edits) => window.actionLogBench.editRound(edits), 2000);
    await cdp.send('Profiler.start');
    if (process.env.BENCH_PROFILE === 'page') await page.evaluate(() => window.actionLogBench.pageDraw(10));
    else await page.evaluate((edits) => window.actionLogBench.editRound(edits), EDITS);
    const { profile } = await cdp.send('Profiler.stop');
    const self = new Map();
    const byId = new Map(profile.nodes.map((n) => [n.id, n]));
    profile.samples.forEach((id, i) => {
      const n = byId.get(id);
      const key = `${n.callFrame.functionName || '(anon)'} ${n.callFrame.url.split('/').pop()}:${n.callFrame.lineNumber}`;
      self.set(key, (self.get(key) ?? 0) + (profile.timeDeltas[i] ?? 0) / 1000);
    });
    console.log([...self].sort((a, b) => b[1] - a[1]).slice(0, 30).map(([k, v]) => `${v.toFixed(1)} ms  ${k}`).join('\n'));
    // Inclusive time of the recorder's own frames and of what they call.
    const parent = new Map();
    for (const n of profile.nodes) for (const c of n.children ?? []) parent.set(c, n.id);
    const inclusive = new Map();
    profile.samples.forEach((id, i) => {
      const seen = new Set();
      for (let at = id; at !== undefined; at = parent.get(at)) {
        const f = byId.get(at).callFrame;
        const key = `${f.functionName || '(anon)'} ${f.url.split('/').pop()}`;
        if (!/actionLogRecorder|createActivityLog|installActionLogRecorder|storeEventBus|updateItemLocally|applyCoreChanges|callCore/.test(key) || seen.has(key)) continue;
        seen.add(key);
        inclusive.set(key, (inclusive.get(key) ?? 0) + (profile.timeDeltas[i] ?? 0) / 1000);
      }
    });
    console.log('inclusive:\n' + [...inclusive].sort((a, b) => b[1] - a[1]).map(([k, v]) => `${v.toFixed(1)} ms  ${k}`).join('\n'));
  }
  const r = await page.evaluate(([edits, rounds]) => window.actionLogBench.recorderOverhead(edits, rounds), [EDITS, ROUNDS]);
  const ratios = [...r.ratios].sort((a, b) => a - b);
  console.log(`${r.on.length * r.chunk} edits each way in chunks of ${r.chunk}, off and on in turn; each edit runs ${r.rules.length} rules (${r.rules.join(', ')}); log holding ${r.entries} entries after`);
  console.log(`  recorder off: ${r.offTotal.toFixed(0)} ms in all, chunk median ${r.offMedian.toFixed(1)} ms`);
  console.log(`  recorder on:  ${r.onTotal.toFixed(0)} ms in all, chunk median ${r.onMedian.toFixed(1)} ms`);
  console.log(`  overhead: ${((r.onTotal / r.offTotal - 1) * 100).toFixed(1)} % of the totals; median of the chunk pairs ${((ratios[Math.floor(ratios.length / 2)] - 1) * 100).toFixed(1)} % (budget 10 %)  load ${load()}`);
  // The page's draws traced: the main thread's own working time (CPU) from the render call to
  // the frame painted, steadier than the wall time on a loaded machine.
  const cdp = await page.context().newCDPSession(page);
  const events = [];
  cdp.on('Tracing.dataCollected', (x) => events.push(...x.value));
  const traced = new Promise((resolve) => cdp.once('Tracing.tracingComplete', resolve));
  await cdp.send('Tracing.start', { categories: `toplevel,blink.user_timing${process.env.BENCH_PHASES ? ',devtools.timeline' : ''}`, transferMode: 'ReportEvents' });
  const d = await page.evaluate((runs) => window.actionLogBench.pageDraw(runs), RUNS);
  await cdp.send('Tracing.end');
  await traced;
  const marks = (name) => events.filter((e) => e.name === name).map((e) => e.ts).sort((a, b) => a - b);
  const starts = marks('log-draw-start').slice(3);
  const ends = marks('log-draw-end').slice(3);
  const main = events.find((e) => e.name === 'thread_name' && e.args?.name === 'CrRendererMain')?.tid;
  const tasks = events.filter((e) => e.tid === main && e.ph === 'X' && e.name === 'ThreadControllerImpl::RunTask');
  const cpu = starts.map((s, i) => tasks.filter((t) => t.ts + t.dur > s && t.ts < ends[i]).reduce((sum, t) => sum + (t.tdur ?? t.dur), 0) / 1000).sort((a, b) => a - b);
  console.log(`log page over ${d.entries} entries: ${d.rows} roots drawn; render to painted median ${d.median.toFixed(1)} ms, max ${d.max.toFixed(1)} ms; to committed median ${d.commitMedian.toFixed(1)} ms (${RUNS} runs, budget 50 ms)  load ${load()}`);
  if (process.env.BENCH_PHASES) {
    const phase = (name) => {
      const v = starts.map((st, i) => events.filter((e) => e.tid === main && e.ph === 'X' && e.name === name && e.ts >= st && e.ts < ends[i]).reduce((a, e) => a + e.dur, 0) / 1000).sort((a, b) => a - b);
      return `${name} ${v[Math.floor(v.length / 2)].toFixed(1)}`;
    };
    console.log(`  phases per draw (median ms): ${['FunctionCall', 'UpdateLayoutTree', 'Layout', 'PrePaint', 'Paint', 'Layerize'].map(phase).join(', ')}`);
  }
  if (cpu.length > 0) console.log(`  main-thread working time per draw: median ${cpu[Math.floor(cpu.length / 2)].toFixed(1)} ms, best ${cpu[0].toFixed(1)} ms`);
} finally {
  await browser.close();
  await vite.close();
}
