// Runs a WebAssembly scenario main (<folder>/<scenario>.js and .wasm, which bench/wasm_bench.sh
// links for Node and the web alike) in headless Chromium, the browser the page runs in, and
// prints what the main prints, as the Node run does:
//   node bench/wasm_chromium.mjs <folder> <scenario>
// Chromium's V8 is newer than Node 20's and compiles a module as the page's does: baseline
// code at once, each function optimised once it is hot (dynamic tiering), on a fresh profile
// (no code cache from an earlier visit), so its first runs are what a first session costs.
// The page has no process CPU clock: the mains' "CPU" figures read the wall clock there.
import { createRequire } from 'node:module';
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const [folder, scenario] = process.argv.slice(2);
if (!folder || !scenario) {
  console.error('usage: node bench/wasm_chromium.mjs <folder> <scenario>');
  process.exit(2);
}
const webDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../web');
const { chromium } = createRequire(path.join(webDir, 'package.json'))('playwright-core');

const page = `<!doctype html><meta charset="utf-8"><script>
globalThis.lines = [];
globalThis.process = { cpuUsage: () => ({ user: performance.now() * 1000, system: 0 }) };
var Module = {
  print: (line) => lines.push(line),
  printErr: (line) => lines.push('stderr: ' + line),
  postRun: [() => { globalThis.done = true; }],
  onAbort: (what) => { lines.push('aborted: ' + what); globalThis.done = true; },
};
</script><script src="${scenario}.js"></script>`;
const types = { '.js': 'text/javascript', '.wasm': 'application/wasm', '.html': 'text/html' };
const server = http.createServer((request, response) => {
  const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).slice(1);
  if (name === 'favicon.ico') {
    response.writeHead(204);
    response.end();
    return;
  }
  if (name === '' || name === 'index.html') {
    response.writeHead(200, { 'content-type': 'text/html' });
    response.end(page);
    return;
  }
  const file = path.join(folder, path.basename(name));
  if (process.env.BENCH_CHROMIUM_TRACE) console.error(`GET ${request.url}`);
  if (!fs.existsSync(file)) {
    response.writeHead(404);
    response.end();
    return;
  }
  response.writeHead(200, { 'content-type': types[path.extname(file)] ?? 'application/octet-stream' });
  fs.createReadStream(file).pipe(response);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--headless', '--no-sandbox', '--disable-gpu'] });
try {
  const tab = await browser.newPage();
  tab.on('pageerror', (error) => console.error(`page error: ${error.message}`));
  tab.on('console', (message) => { if (message.type() === 'error') console.error(`console: ${message.text()}`); });
  await tab.goto(`http://127.0.0.1:${server.address().port}/`);
  await tab.waitForFunction(() => globalThis.done === true, null, { timeout: Number(process.env.BENCH_CHROMIUM_TIMEOUT_MS ?? 600000), polling: 200 });
  for (const line of await tab.evaluate(() => globalThis.lines)) console.log(line);
} finally {
  await browser.close();
  server.close();
}
