// The JavaScript the built page fetches, in headless Chromium: on the sign-in page, on the
// signed-in board (a stored session), and what opening the first list tab adds.
// Sizes are the files' bytes and their gzip size (what a compressing server would send).
//
//   node bench/page_first_load_bench.mjs [built page folder, default web/dist]
import { readFile, stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

const webDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../web');
const dist = path.resolve(process.argv[2] ?? path.join(webDir, 'dist'));
const require = createRequire(path.join(webDir, 'package.json'));
const { chromium } = require('playwright-core');

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm', '.svg': 'image/svg+xml', '.json': 'application/json', '.woff2': 'font/woff2', '.woff': 'font/woff', '.png': 'image/png' };
const server = createServer(async (request, response) => {
  let file = path.join(dist, decodeURIComponent(new URL(request.url, 'http://x').pathname));
  if (!file.startsWith(dist)) file = path.join(dist, 'index.html');
  try {
    if ((await stat(file)).isDirectory()) file = path.join(file, 'index.html');
  } catch {
    file = path.join(dist, 'index.html');
  }
  response.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] ?? 'application/octet-stream' });
  response.end(await readFile(file));
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--headless', '--no-sandbox', '--disable-gpu'] });

const kib = (n) => `${(n / 1024).toFixed(0)} KiB`;
const sizes = new Map();
async function sizeOf(url) {
  if (!sizes.has(url)) {
    const bytes = await readFile(path.join(dist, new URL(url).pathname));
    sizes.set(url, { raw: bytes.length, gzip: gzipSync(bytes).length });
  }
  return sizes.get(url);
}

/** Every script the page fetched so far, once no new one was asked for 1.5 s. */
async function scriptsWhenQuiet(page) {
  let last = -1;
  for (;;) {
    const urls = await page.evaluate(() => performance.getEntriesByType('resource').map((e) => e.name).filter((n) => /\.m?js(\?|$)/.test(n)));
    if (urls.length === last) return urls;
    last = urls.length;
    await new Promise((resolve) => setTimeout(resolve, 1500));
  }
}

async function list(title, urls) {
  console.log(`${title}: ${await total(urls)}`);
  for (const url of urls) {
    const s = await sizeOf(url);
    console.log(`  ${path.basename(new URL(url).pathname).padEnd(44)} ${kib(s.raw).padStart(9)} ${kib(s.gzip).padStart(9)} gzip`);
  }
}

async function total(urls) {
  let raw = 0;
  let gzip = 0;
  for (const url of urls) {
    const s = await sizeOf(url);
    raw += s.raw;
    gzip += s.gzip;
  }
  return `${urls.length} files, ${(raw / 1024).toFixed(0)} KiB (${(gzip / 1024).toFixed(0)} KiB gzip)`;
}

try {
  const signIn = await browser.newPage({ locale: 'fr-FR' });
  await signIn.goto(base);
  await signIn.getByRole('button').first().waitFor();
  await list('sign-in page', await scriptsWhenQuiet(signIn));
  await signIn.close();

  const page = await browser.newPage({ locale: 'fr-FR' });
  await page.addInitScript(() => {
    const user = { id: 'u', username: 'claire.martin', email: 'e', role: 'user', customerId: 'c', customerName: 'n', lastLogin: '2026-01-01T00:00:00Z' };
    localStorage.setItem('vorlane_auth', JSON.stringify({ user, token: 't', tokenExpires: new Date(Date.now() + 3_600_000).toISOString(), rememberMe: false }));
  });
  await page.goto(base);
  await page.getByTestId('board-grid').getByText('Clients', { exact: true }).waitFor();
  const board = await scriptsWhenQuiet(page);
  await list('signed-in board', board);
  await page.getByTestId('board-grid').getByText('Clients', { exact: true }).click();
  await page.locator('[data-tab-content="clients"]').waitFor();
  await list('first list tab adds', (await scriptsWhenQuiet(page)).filter((u) => !board.includes(u)));
  await page.close();
} finally {
  await browser.close();
  server.close();
}
