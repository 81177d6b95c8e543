// When the splash screen is first painted, against when the page's script arrives and when the
// root view first renders, in headless Chromium on the built page (web/dist, served by
// `vite preview`). A second run holds the script back by BENCH_SCRIPT_DELAY_MS to show that the
// splash does not wait for it. Run from the repository: `node bench/splash_paint_bench.mjs`.
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const webDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../web');
const require = createRequire(path.join(webDir, 'package.json'));
const { preview } = await import(require.resolve('vite'));
const { chromium } = require('playwright-core');

const RUNS = Number(process.env.BENCH_RUNS ?? 5);
const DELAY = Number(process.env.BENCH_SCRIPT_DELAY_MS ?? 1500);

const server = await preview({ root: webDir, logLevel: 'warn', preview: { host: '127.0.0.1', port: 0 } });
const address = server.httpServer.address();
const base = `http://127.0.0.1:${address.port}/`;
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--headless', '--no-sandbox', '--disable-gpu'] });

async function measure(delay) {
  const context = await browser.newContext();
  const page = await context.newPage();
  if (delay > 0)
    await page.route(/\/assets\/index-[^/]+\.js$/, async (route) => {
      await new Promise((r) => setTimeout(r, delay));
      await route.continue();
    });
  await page.addInitScript(() => {
    new MutationObserver((_, observer) => {
      const root = document.getElementById('root');
      if (root && root.childElementCount > 0) {
        window.__rootRenderedAt = performance.now();
        observer.disconnect();
      }
    }).observe(document, { childList: true, subtree: true });
  });
  await page.goto(base);
  await page.waitForFunction(() => window.__rootRenderedAt !== undefined, null, { timeout: 30_000 });
  const r = await page.evaluate(() => {
    const paint = Object.fromEntries(performance.getEntriesByType('paint').map((e) => [e.name, e.startTime]));
    const script = performance.getEntriesByType('resource').find((e) => /\/assets\/index-[^/]+\.js$/.test(e.name));
    return { firstPaint: paint['first-paint'], firstContentfulPaint: paint['first-contentful-paint'], scriptArrived: script?.responseEnd, rootRendered: window.__rootRenderedAt };
  });
  await context.close();
  return r;
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
try {
  for (const delay of [0, DELAY]) {
    const runs = [];
    for (let i = 0; i < RUNS; i++) runs.push(await measure(delay));
    const m = (k) => median(runs.map((r) => r[k])).toFixed(1);
    console.log(`script held back ${delay} ms: first paint ${m('firstPaint')} ms, first contentful paint ${m('firstContentfulPaint')} ms, script arrived ${m('scriptArrived')} ms, root view rendered ${m('rootRendered')} ms (medians of ${RUNS})`);
  }
} finally {
  await browser.close();
  await server.close();
}
