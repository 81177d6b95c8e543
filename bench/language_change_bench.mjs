// A language change with 20,000 cached records in headless Chromium, through the page's own
// code (translation service, core message rebuild, store copies). Prints the time of each
// change and the median. Run from the repository: `node bench/language_change_bench.mjs`
// (after building the WebAssembly core; VORLANE_WASM_DIR names it otherwise).
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const webDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../web');
const require = createRequire(path.join(webDir, 'package.json'));
const { createServer } = await import(require.resolve('vite'));
const { chromium } = require('playwright-core');

const COUNT = Number(process.env.BENCH_RECORDS ?? 20000);
const INVALID = Number(process.env.BENCH_INVALID_SHARE ?? 0.5);
const CHANGES = Number(process.env.BENCH_CHANGES ?? 12);

const vite = await createServer({ mode: 'production', define: { 'process.env.NODE_ENV': '"production"' }, cacheDir: path.join(os.tmpdir(), 'vorlane-language-bench-vite'), root: webDir, configFile: path.join(webDir, 'vite.config.ts'), logLevel: 'warn', server: { host: '127.0.0.1', port: 0, hmr: false } });
await vite.listen();
const address = vite.httpServer.address();
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--headless', '--no-sandbox', '--disable-gpu'] });
try {
  const page = await browser.newPage();
  await page.goto(`http://127.0.0.1:${address.port}/e2e/harness/languageBench.html`);
  await page.waitForFunction(() => 'languageBench' in window);
  const result = await page.evaluate(
    async ({ count, invalid, changes }) => {
      const bench = await window.languageBench.start(count, invalid);
      const order = ['en', 'es', 'fr'];
      const runs = [];
      for (let i = 0; i < changes; i++) runs.push(await bench.change(order[i % 3]));
      const ms = runs.map((r) => r.ms);
      const split = bench.split('en');
      await bench.change('fr');
      const sorted = [...ms].sort((a, b) => a - b);
      return { cached: bench.cached, withFindings: bench.withFindings, ms, median: sorted[Math.floor(sorted.length / 2)], max: sorted[sorted.length - 1], last: runs[runs.length - 1].sample, split };
    },
    { count: COUNT, invalid: INVALID, changes: CHANGES },
  );
  console.log(`records cached: ${result.cached}, with validation findings: ${result.withFindings}`);
  console.log(`language changes (ms): ${result.ms.map((m) => m.toFixed(1)).join(' ')}`);
  console.log(`median ${result.median.toFixed(1)} ms, max ${result.max.toFixed(1)} ms`);
  console.log(`one change split: core rebuild ${result.split.core.toFixed(1)} ms, changes taken ${result.split.take.toFixed(1)} ms (${result.split.bytes} bytes)`);
  console.log(`a rebuilt message after the last change: ${result.last}`);
} finally {
  await browser.close();
  await vite.close();
}
