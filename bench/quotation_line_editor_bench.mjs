// The quotation line editor over a quotation of 500 lines, in headless Chromium against the
// devserver on the sales harness page (React's production build served by Vite): from the
// double click on a row (the page's `dblclick` event, so Playwright's own checks before it
// are not counted) to the line's editor drawn in the sidebar (its fields, then its label's
// rich-text editor), when the editor is created and when it shows another line, and what one field change in the
// editor changes in the page outside the editor and the line's row (DOM mutations). Run from
// the repository after building both trees: `node bench/quotation_line_editor_bench.mjs`
// (BENCH_RUNS, BENCH_LINES).
import os from 'node:os';
import { openSignedInSalesHarness, startPageBenchServers, webRequire } from './page_bench_servers.mjs';
const { chromium } = webRequire('playwright-core');

const RUNS = Math.max(2, Number(process.env.BENCH_RUNS ?? 6));
const LINES = Number(process.env.BENCH_LINES ?? 500);

const { origin, port, password, close } = await startPageBenchServers({ demo: 'small', cacheName: 'vorlane-line-editor-bench-vite' });
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--headless', '--no-sandbox', '--disable-gpu'] });
try {
  console.log(`load average at the start: ${os.loadavg().map((l) => l.toFixed(1)).join(' ')} on ${os.cpus().length} cores`);
  const page = await openSignedInSalesHarness(browser, { origin, port, password, viewport: { width: 1500, height: 900 } });
  console.log('signed in');
  // A saved quotation given 500 lines in the page, as if loaded with it.
  const quotation = await page.evaluate(async (n) => {
    const p = window.salesPieces;
    const [q] = await p.fetch('quotation', 1);
    await p.load('quotation', [q.Id]);
    for (let i = 0; i < n; i++)
      p.cache('quotationLine', { Id: `bench-line-${i}`, QuotationId: q.Id, ParentId: null, Type: 'P', Label: `Ligne ${i}`, Position: `c${String(i).padStart(3, '0')}`, Level: 0, Quantity: 1, SalePrice: 10, NetPrice: 10, Amount: 10, CostPrice: 5 });
    p.openQuotation(q.Id);
    return q.Id;
  }, LINES);
  const table = `[data-piece="quotation"][data-quotation-id="${quotation}"] [data-testid="quotation-lines"]`;
  await page.locator(`${table} td[data-item-id]`).first().waitFor({ timeout: 60_000 });
  console.log('lines shown');
  const rows = await page.locator(`${table} td[data-item-id]`).evaluateAll((cells) => [...new Set(cells.map((c) => c.getAttribute('data-item-id')))]);
  const times = [];
  const richTimes = [];
  for (let run = 0; run < RUNS; run++) {
    const id = rows[(run * 3) % rows.length];
    const cell = page.locator(`${table} td[data-item-id="${id}"][data-field="Label"]`).first();
    await cell.scrollIntoViewIfNeeded();
    await page.evaluate(() => {
      window.__benchDoubleClick = null;
      document.addEventListener('dblclick', (e) => (window.__benchDoubleClick = e.timeStamp), { capture: true, once: true });
    });
    await cell.dblclick();
    // The line's fields drawn, then its label's rich-text editor, which comes a frame later.
    const [drawn, rich] = await page.evaluate(async (lineId) => {
      const limit = performance.now() + 20_000;
      const until = async (selector) => {
        while (!document.querySelector(selector)) {
          if (performance.now() > limit) throw new Error(`no ${selector}`);
          await new Promise((r) => requestAnimationFrame(r));
        }
        await new Promise((r) => requestAnimationFrame(r));
        return performance.now();
      };
      const fields = await until(`[data-line-editor="${lineId}"] [data-pricing-grid]`);
      return [fields, await until(`[data-line-editor="${lineId}"] .ProseMirror`)];
    }, id);
    const clicked = await page.evaluate(() => window.__benchDoubleClick);
    times.push(drawn - clicked);
    richTimes.push(rich - clicked);
    // Every other time the sidebar shows the article tab first: the editor is created again.
    if (run % 2 === 1 && run < RUNS - 1) await page.evaluate(() => window.salesPieces.sidebar.setSidebarTab('articles'));
  }
  // Even runs create the editor (the first time, then after the article tab); odd runs show
  // another line in the editor already there.
  const ms = (list) => list.map((t) => t.toFixed(0)).join(', ');
  const created = times.filter((_, i) => i % 2 === 0);
  const reused = times.filter((_, i) => i % 2 === 1);
  console.log(`quotation of ${LINES} lines: a double click to the line's fields drawn, the editor created: ${ms(created)} ms; another line in the open editor: ${ms(reused)} ms`);
  console.log(`  and to the label's rich-text editor drawn, created: ${ms(richTimes.filter((_, i) => i % 2 === 0))} ms; another line: ${ms(richTimes.filter((_, i) => i % 2 === 1))} ms`);

  // One field change from the editor: what changes outside the editor and the line's row.
  const lineId = rows[((RUNS - 1) * 3) % rows.length];
  await page.evaluate((l) => {
    const editor = document.querySelector(`[data-line-editor="${l}"]`);
    const outside = [];
    const observer = new MutationObserver((records) => {
      for (const r of records) {
        const el = r.target.nodeType === 1 ? r.target : r.target.parentElement;
        if (editor.contains(r.target) || el?.closest(`[data-item-id="${l}"]`) || el?.closest('tr')?.querySelector(`[data-item-id="${l}"]`)) continue;
        outside.push(el?.nodeName + (el?.getAttribute?.('data-field') ? `[${el.getAttribute('data-field')}]` : ''));
      }
    });
    observer.observe(document.body, { subtree: true, childList: true, attributes: true, characterData: true });
    window.__benchMutations = { observer, outside };
  }, lineId);
  const quantity = page.locator(`[data-line-editor="${lineId}"] [data-field="Quantity"] input`).first();
  await quantity.fill('3');
  await quantity.press('Tab');
  await page.waitForTimeout(400);
  const outside = await page.evaluate(() => {
    window.__benchMutations.observer.disconnect();
    return window.__benchMutations.outside;
  });
  console.log(`one field change in the editor (Quantity): ${outside.length} DOM changes outside the editor and the line's row${outside.length ? ` (${[...new Set(outside)].slice(0, 10).join(', ')})` : ''}`);
  console.log(`load average at the end: ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}`);
} finally {
  await browser.close();
  await close();
}
