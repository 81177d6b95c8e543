// The page's store bindings in headless Chromium: 12,000 records cached in one store, one
// React component per record. Measures what one edit costs: components re-rendered, bytes
// that cross the binding, and the time from the edit to the rendered change.
// Run from web/: `node ../bench/data_layer_render_bench.mjs` (after building the WebAssembly core).
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const webDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../web');
const require = createRequire(path.join(webDir, 'package.json'));
const { createServer } = await import(require.resolve('vite'));
const { chromium } = require('playwright-core');

const COUNT = Number(process.env.BENCH_RECORDS ?? 12000);
const EDITS = Number(process.env.BENCH_EDITS ?? 200);
const GROUPED = process.env.BENCH_GROUPED === '1';

// React's production build, as the shipped page runs it (the dev build checks every render).
const vite = await createServer({ mode: 'production', define: { 'process.env.NODE_ENV': '"production"' }, optimizeDeps: { force: true }, cacheDir: path.join(os.tmpdir(), 'vorlane-render-bench-vite'), root: webDir, configFile: path.join(webDir, 'vite.config.ts'), logLevel: 'warn', server: { host: '127.0.0.1', port: 0, hmr: false } });
await vite.listen();
const address = vite.httpServer.address();
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--headless', '--no-sandbox', '--disable-gpu'] });
try {
  const page = await browser.newPage();
  await page.goto(`http://127.0.0.1:${address.port}/e2e/harness/renderBench.html`);
  await page.waitForFunction(() => 'renderBench' in window);
  const result = await page.evaluate(
    async ({ count, edits, grouped }) => {
      const bench = await window.renderBench.start(count, grouped);
      const runs = [];
      for (let i = 0; i < edits; i++) runs.push(bench.edit((i * 7919) % count, `Modifié ${i}`));
      const ms = runs.map((r) => r.ms).sort((a, b) => a - b);
      return {
        cached: bench.cached,
        loadAndFirstRenderMs: bench.loadMs,
        coreLoadMs: bench.loadedMs,
        applyMs: bench.appliedMs,
        medianEditMs: ms[Math.floor(ms.length / 2)],
        p95EditMs: ms[Math.floor(ms.length * 0.95)],
        medianApplyMs: runs.map((r) => r.applyMs).sort((a, b) => a - b)[Math.floor(runs.length / 2)],
        medianCoreMs: runs.map((r) => r.coreMs).sort((a, b) => a - b)[Math.floor(runs.length / 2)],
        maxRenders: Math.max(...runs.map((r) => r.renders)),
        bytesIn: Math.max(...runs.map((r) => r.bytesIn)),
        bytesOut: Math.max(...runs.map((r) => r.bytesOut)),
        calls: runs[0].calls,
      };
    },
    { count: COUNT, edits: EDITS, grouped: GROUPED },
  );
  console.log(`records cached: ${result.cached}${GROUPED ? ' (rows in memoised blocks of 100)' : ' (one flat list)'}`);
  console.log(`load + first render of ${result.cached} rows: ${result.loadAndFirstRenderMs.toFixed(1)} ms (core load ${result.coreLoadMs.toFixed(1)} ms, page copy ${result.applyMs.toFixed(1)} ms, React the rest)`);
  console.log(`one edit, core call to rendered change: median ${result.medianEditMs.toFixed(3)} ms, p95 ${result.p95EditMs.toFixed(3)} ms (${EDITS} edits)`);
  console.log(`of which the core's edit operation: median ${result.medianCoreMs.toFixed(3)} ms; reading its changes into the page's copy and waking readers: median ${result.medianApplyMs.toFixed(3)} ms; React the rest`);
  console.log(`components re-rendered by one edit: ${result.maxRenders} (of ${result.cached})`);
  console.log(`binding traffic of one edit: ${result.calls} calls, ${result.bytesOut} bytes page to core, ${result.bytesIn} bytes core to page (at most)`);
} finally {
  await browser.close();
  await vite.close();
}
