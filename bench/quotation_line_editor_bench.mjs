// The quotation line editor over a quotation of 500 lines, in headless Chromium against the
// devserver on the sales harness page (React's production build served by Vite): from the
// double click on a row (the page's `dblclick` event, so Playwright's own checks before it
// are not counted) to the line's editor drawn in the sidebar (its fields, then its label's
// rich-text editor), when the editor is created and when it shows another line, in wall time
// and in the renderer main thread's CPU time (a trace's thread times, which a loaded machine
// does not stretch), and what one field change in the editor changes in the page outside the
// editor and the line's row (DOM mutations). Run from
// the repository after building both trees: `node bench/quotation_line_editor_bench.mjs`
// (BENCH_RUNS, BENCH_LINES, BENCH_SETTLE_MS; BENCH_TRACE_DIR keeps the traces, BENCH_TRACE_JS adds
// JavaScript samples to them).
import os from 'node:os';
import { openSignedInSalesHarness, startPageBenchServers, webRequire } from './page_bench_servers.mjs';
const { chromium } = webRequire('playwright-core');

const RUNS = Math.max(2, Number(process.env.BENCH_RUNS ?? 6));
const LINES = Number(process.env.BENCH_LINES ?? 500);

// The renderer main thread's CPU time (its top-level tasks' thread time) from the double
// click's event to each of the two marks: what the opening costs the page, apart from the
// time a loaded machine leaves the thread waiting. The task that runs the double click also
// runs the two clicks before it (input comes in one batch): only its part from the double
// click on counts.
function mainThreadCpu(events) {
  const main = events.find((e) => e.ph === 'M' && e.name === 'thread_name' && e.args?.name === 'CrRendererMain');
  const mine = events.filter((e) => main && e.pid === main.pid && e.tid === main.tid);
  const click = mine.find((e) => e.name === 'EventDispatch' && e.args?.data?.type === 'dblclick');
  const mark = (name) => mine.find((e) => e.name === name)?.ts;
  const tasks = mine.filter((e) => e.ph === 'X' && e.name === 'RunTask').sort((a, b) => a.ts - b.ts);
  const cpuTo = (end) => {
    if (click === undefined || end === undefined) return NaN;
    let sum = 0;
    let last = 0;
    for (const t of tasks) {
      if (t.ts + t.dur <= click.ts || t.ts >= end || t.ts < last) continue;
      last = t.ts + t.dur;
      sum += t.ts < click.ts ? t.tts + t.tdur - click.tts : t.tdur;
    }
    return sum / 1000;
  };
  return { fields: cpuTo(mark('bench-fields-drawn')), rich: cpuTo(mark('bench-rich-drawn')) };
}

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
  // A user's first double click comes a moment after the lines are shown, when the page is idle.
  await page.waitForTimeout(Number(process.env.BENCH_SETTLE_MS ?? 1500));
  const rows = await page.locator(`${table} td[data-item-id]`).evaluateAll((cells) => [...new Set(cells.map((c) => c.getAttribute('data-item-id')))]);
  const times = [];
  const richTimes = [];
  const cpuTimes = [];
  const richCpuTimes = [];
  for (let run = 0; run < RUNS; run++) {
    const id = rows[(run * 3) % rows.length];
    const cell = page.locator(`${table} td[data-item-id="${id}"][data-field="Label"]`).first();
    await cell.scrollIntoViewIfNeeded();
    // The line's fields drawn, then its label's rich-text editor, which comes a frame later,
    // watched from the double click on: watched from the bench's next call into the page, the
    // time would also count how long the loaded machine took to answer the click's dispatch.
    await page.evaluate((lineId) => {
      window.__benchOpening = new Promise((resolve, reject) => {
        document.addEventListener(
          'dblclick',
          (event) => {
            const clicked = event.timeStamp;
            const limit = performance.now() + 20_000;
            // Looked for at the start of each frame; the time is taken once the frame that
            // finds it is drawn (a message posted from its animation callback is read after
            // its paint). Read at the next frame's start instead, the time would also count
            // what runs between the two frames: the rich-text editor, made after the fields.
            const until = async (selector) => {
              do {
                if (performance.now() > limit) throw new Error(`no ${selector}`);
                await new Promise((r) => requestAnimationFrame(r));
                // Only a drawn one: the editor may already be made, hidden, before its tab shows.
              } while (![...document.querySelectorAll(selector)].some((e) => e.checkVisibility()));
              await new Promise((r) => {
                const channel = new MessageChannel();
                channel.port1.onmessage = () => r();
                channel.port2.postMessage(null);
              });
              return performance.now();
            };
            (async () => {
              const fields = await until(`[data-line-editor="${lineId}"] [data-pricing-grid]`);
              performance.mark('bench-fields-drawn');
              const rich = await until(`[data-line-editor="${lineId}"] .ProseMirror`);
              performance.mark('bench-rich-drawn');
              return [fields - clicked, rich - clicked];
            })().then(resolve, reject);
          },
          { capture: true, once: true },
        );
      });
    }, id);
    await browser.startTracing(page, { categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'blink.user_timing', ...(process.env.BENCH_TRACE_JS ? ['disabled-by-default-v8.cpu_profiler'] : [])] });
    await cell.dblclick();
    const [drawn, rich] = await page.evaluate(() => window.__benchOpening);
    times.push(drawn);
    richTimes.push(rich);
    const traceEvents = JSON.parse((await browser.stopTracing()).toString()).traceEvents;
    if (process.env.BENCH_TRACE_DIR) (await import('node:fs')).writeFileSync(`${process.env.BENCH_TRACE_DIR}/line-editor-${run}.json`, JSON.stringify(traceEvents));
    const busy = mainThreadCpu(traceEvents);
    cpuTimes.push(busy.fields);
    richCpuTimes.push(busy.rich);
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
  const even = (list) => list.filter((_, i) => i % 2 === 0);
  const odd = (list) => list.filter((_, i) => i % 2 === 1);
  console.log(`  main-thread CPU from the double click to the fields drawn, created: ${ms(even(cpuTimes))} ms; another line: ${ms(odd(cpuTimes))} ms`);
  console.log(`  and to the rich-text editor drawn, created: ${ms(even(richCpuTimes))} ms; another line: ${ms(odd(richCpuTimes))} ms`);

  // One field change from the editor: what changes outside the editor and the line's row,
  // twice (the first change of the quotation's total may also fill fields the rules derive
  // from it), with the values of the fields outside that changed, before and after.
  const lineId = rows[((RUNS - 1) * 3) % rows.length];
  for (const value of ['3', '4']) {
    await page.evaluate((l) => {
      const editor = document.querySelector(`[data-line-editor="${l}"]`);
      const outside = [];
      const before = new Map();
      const valueOf = (field) => field.querySelector('input')?.value ?? field.textContent;
      for (const f of document.querySelectorAll('[data-field]')) if (!editor.contains(f)) before.set(f, valueOf(f));
      const observer = new MutationObserver((records) => {
        for (const r of records) {
          const el = r.target.nodeType === 1 ? r.target : r.target.parentElement;
          if (editor.contains(r.target) || el?.closest(`[data-item-id="${l}"]`) || el?.closest('tr')?.querySelector(`[data-item-id="${l}"]`)) continue;
          const field = el?.closest('[data-field]');
          outside.push({ node: el?.nodeName + (r.attributeName ? `@${r.attributeName}` : ''), field: field?.getAttribute('data-field') ?? null, element: field });
        }
      });
      observer.observe(document.body, { subtree: true, childList: true, attributes: true, characterData: true });
      window.__benchMutations = { observer, outside, before, valueOf };
    }, lineId);
    const quantity = page.locator(`[data-line-editor="${lineId}"] [data-field="Quantity"] input`).first();
    await quantity.fill(value);
    await quantity.press('Tab');
    await page.waitForTimeout(400);
    const { count, fields, nodes } = await page.evaluate(() => {
      const m = window.__benchMutations;
      m.observer.disconnect();
      const fields = new Map();
      for (const o of m.outside) if (o.element && !fields.has(o.field)) fields.set(o.field, `${o.field} "${m.before.get(o.element) ?? ''}" → "${m.valueOf(o.element)}"`);
      return { count: m.outside.length, fields: [...fields.values()], nodes: [...new Set(m.outside.map((o) => o.node))] };
    });
    console.log(`Quantity changed to ${value} in the editor: ${count} DOM changes outside the editor and the line's row${count ? ` (${nodes.slice(0, 8).join(', ')}; fields: ${fields.join(', ') || 'none'})` : ''}`);
  }
  console.log(`load average at the end: ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}`);
} finally {
  await browser.close();
  await close();
}
