// The documentation library in headless Chromium: indexing and folding a thousand documents
// as at page load, and search keystrokes in the rule viewer's side panel (the tree filtered,
// then the panel drawn again); then the size of the built page's documentation chunks, the
// documents embedded. Run from the repository after building the page:
// `node bench/documentation_library_bench.mjs` (BENCH_DOCS, BENCH_RUNS, BENCH_QUERY change it).
import { readdirSync, readFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { webDir, webRequire } from './page_bench_servers.mjs';

const COUNT = Number(process.env.BENCH_DOCS ?? 1000);
const RUNS = Number(process.env.BENCH_RUNS ?? 15);
const QUERY = process.env.BENCH_QUERY ?? 'contrat collectif';

process.env.NODE_ENV = 'production';
const { createServer } = await import(webRequire.resolve('vite'));
const { chromium } = webRequire('playwright-core');
console.log(`load average at the start: ${os.loadavg().map((l) => l.toFixed(1)).join(' ')} on ${os.cpus().length} cores`);
const vite = await createServer({
  mode: 'production',
  define: { 'process.env.NODE_ENV': '"production"' },
  cacheDir: path.join(os.tmpdir(), 'vorlane-documentation-bench-vite'),
  root: webDir,
  configFile: path.join(webDir, 'vite.config.ts'),
  logLevel: 'warn',
  server: { host: '127.0.0.1', port: 0, hmr: false },
});
await vite.listen();
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--headless', '--no-sandbox', '--disable-gpu'] });
try {
  const page = await browser.newPage({ viewport: { width: 1500, height: 900 } });
  await page.goto(`http://127.0.0.1:${vite.httpServer.address().port}/e2e/harness/documentationBench.html`, { timeout: 180_000 });
  await page.waitForFunction(() => 'documentationBench' in window);
  // BENCH_PROFILE: where the keystrokes' time goes (JavaScript, by function, self time).
  const cdp = process.env.BENCH_PROFILE ? await page.context().newCDPSession(page) : null;
  if (cdp) {
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
    await cdp.send('Profiler.start');
  }
  const r = await page.evaluate(({ count, runs, query }) => window.documentationBench.run(count, runs, query), { count: COUNT, runs: RUNS, query: QUERY });
  if (cdp) {
    const { profile } = await cdp.send('Profiler.stop');
    const self = new Map();
    const byId = new Map(profile.nodes.map((n) => [n.id, n]));
    profile.samples.forEach((id, i) => {
      const f = byId.get(id).callFrame;
      const key = `${f.functionName || '(anon)'} ${f.url.split('/').pop()}:${f.lineNumber}`;
      self.set(key, (self.get(key) ?? 0) + (profile.timeDeltas[i] ?? 0) / 1000);
    });
    console.log([...self].sort((a, b) => b[1] - a[1]).slice(0, 25).map(([k, v]) => `${v.toFixed(1)} ms  ${k}`).join('\n'));
  }
  console.log(`documents: ${r.documents} (indexed ${r.indexed}), ${RUNS} runs`);
  console.log(`index and fold at load: median ${r.indexMedian.toFixed(2)} ms, max ${r.indexMax.toFixed(2)} ms`);
  console.log(`search keystroke, tree filtered ("${QUERY}" typed letter by letter): median ${r.filterMedian.toFixed(3)} ms, max ${r.filterMax.toFixed(3)} ms`);
  console.log(`a task coming round with nothing to do: median ${r.idleMedian.toFixed(2)} ms`);
  console.log(`a keystroke in a bare controlled box: median ${r.bareMedian.toFixed(2)} ms`);
  console.log(`search keystroke, the box showing it: median ${r.echoMedian.toFixed(2)} ms, max ${r.echoMax.toFixed(2)} ms`);
  console.log(`search keystroke, the panel's first rows drawn: median ${r.firstMedian.toFixed(2)} ms, max ${r.firstMax.toFixed(2)} ms`);
  console.log(`  first rows: the ${r.firstRows} rows drawn in the first frame after a keystroke; the window (900 px) shows ${r.visibleAtFirst} of them at the first letter`);
  console.log(`  the first letter (hundreds of rows opening): first rows median ${r.firstLetterMedian.toFixed(2)} ms, max ${r.firstLetterMax.toFixed(2)} ms; whole tree median ${r.firstLetterFullMedian.toFixed(2)} ms`);
  console.log(`search keystroke, the whole tree drawn again: median ${r.keystrokeMedian.toFixed(2)} ms, max ${r.keystrokeMax.toFixed(2)} ms`);
  console.log(`documents listed after each keystroke: ${r.shown.join(' ')}`);
} finally {
  await browser.close();
  await vite.close();
}

// The built page: the chunks that carry the documentation (the viewers and the embedded
// documents) and the entry the first load fetches.
const assets = path.join(webDir, 'dist/assets');
let files = [];
try {
  files = readdirSync(assets).filter((f) => f.endsWith('.js'));
} catch {
  console.log('no built page in web/dist: run the page build for the bundle sizes');
}
const size = (f) => {
  const bytes = readFileSync(path.join(assets, f));
  return { raw: bytes.length, gzip: gzipSync(bytes).length };
};
const kib = (n) => `${(n / 1024).toFixed(1)} KiB`;
const docs = files.filter((f) => /vorlane2-ucl-viewer|pn-section|Manuel Utilisateur|42 - Use Cases/.test(readFileSync(path.join(assets, f), 'utf8')));
let total = { raw: 0, gzip: 0 };
for (const f of docs) {
  const s = size(f);
  total = { raw: total.raw + s.raw, gzip: total.gzip + s.gzip };
  console.log(`  ${f}: ${kib(s.raw)} (gzip ${kib(s.gzip)})`);
}
if (docs.length > 0) console.log(`documentation chunks: ${kib(total.raw)} (gzip ${kib(total.gzip)}), fetched when a viewer first opens`);
const entry = files.find((f) => /^index-/.test(f));
if (entry) {
  const held = /42 - Use Cases|pn-section/.test(readFileSync(path.join(assets, entry), 'utf8'));
  console.log(`first-load entry ${entry}: ${kib(size(entry).raw)}, documentation in it: ${held ? 'yes' : 'no'}`);
}
