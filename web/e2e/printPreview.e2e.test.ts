// The print preview in Debian's Chromium on its harness: rows cut across pages at paragraph
// borders or by words into continuation rows, a row that cannot be cut, a block taller than a
// page reported in the console, placeholders for far pages and the full render. Set
// VORLANE_SCREENS_DIR to also save the invoice-like document at zoom 1 and 0.5.
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import type { BrowserContext, Page } from 'playwright-core';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { type KitServer, startKitServer } from './kitPage';
import { type ReusedPage, reusedPage } from './support/reusedPage';

const screensDir = process.env.VORLANE_SCREENS_DIR;
let server: KitServer;
// Each preview is a new document on empty storage in the page the test before used; a test
// that needs two previews at once has its second one in a page of its own, as in another window.
let pages: ReusedPage;
let second: ReusedPage;
beforeAll(async () => {
  server = await startKitServer();
  const options = { locale: 'fr-FR', viewport: { width: 1400, height: 1000 } };
  pages = reusedPage(server.browser, options);
  second = reusedPage(server.browser, options);
  const warm = await openPreview('invoice', 240_000);
  await warm.close();
}, 300_000);
afterEach(async () => {
  await pages.release();
  await second.release();
});
afterAll(async () => {
  await pages?.close();
  await second?.close();
  await server?.close();
});

async function openPreview(
  doc: string,
  timeout = 30_000,
  width = 1400,
  prepare?: (context: BrowserContext) => Promise<unknown>,
  on: ReusedPage = pages,
  waitUntil: 'load' | 'commit' = 'load',
): Promise<{ page: Page; close(): Promise<void> }> {
  await prepare?.(await on.context());
  const { page, errors } = await on.open(`${server.origin}/e2e/harness/printPreview.html?doc=${doc}`, { viewport: { width, height: 1000 }, timeout, waitUntil });
  await page.locator('.preview-page').first().waitFor({ timeout, state: 'attached' });
  // Let the measuring cycles settle: pages stop changing.
  let last = '';
  for (let i = 0; i < 40; i++) {
    const now = await page.locator('.preview-pages-wrapper').innerHTML();
    if (now === last) break;
    last = now;
    await page.waitForTimeout(100);
  }
  if (errors.length > 0) throw new Error(errors.join('\n'));
  return { page, close: () => on.release() };
}

type Harness = {
  show(name: string): void;
  reveal(): void;
  settled(quietMs: number): Promise<unknown>;
  lineRows(): Promise<{ page: number; lineId: string; designation: string }[]>;
};
const harness = <T,>(page: Page, run: (h: Harness) => T | Promise<T>) =>
  page.evaluate(`(${run.toString()})(window.printHarness)`) as Promise<T>;
const lineRows = (page: Page) => harness(page, (h) => h.lineRows());
const words = (rows: { designation: string }[]) => rows.map((r) => r.designation).join(' ').split(/\s+/);

const LATE_FONT = readFileSync(
  path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../node_modules/@fontsource/merriweather/files/merriweather-latin-400-normal.woff2'),
);

interface RowView {
  page: number;
  lineId: string;
  designation: string;
  others: string[];
}

/** Every line row on the real pages, with the page it is on. */
const rows = (page: Page) =>
  page.locator('.preview-pages-wrapper .preview-page').evaluateAll((pages) =>
    pages.flatMap((p, index) =>
      [...p.querySelectorAll('tr[data-line-id]')].map((tr) => ({
        page: index + 1,
        lineId: tr.getAttribute('data-line-id')!,
        designation: (tr.querySelector('.designation')?.textContent ?? '').trim(),
        others: [...tr.querySelectorAll('td:not(.col-Designation)')].map((td) => (td.textContent ?? '').trim()),
      })),
    ),
  ) as Promise<RowView[]>;

describe('print preview in Chromium', () => {
  it('cuts a 300 mm row of three paragraphs at their borders into continuation rows', async () => {
    const { page, close } = await openPreview('paragraphs');
    const found = await rows(page);
    const l2 = found.filter((r) => r.lineId === 'l2');
    expect(l2.map((r) => r.designation)).toEqual(['Paragraphe AParagraphe B', 'Paragraphe C']);
    expect(l2.map((r) => r.page)).toEqual([1, 2]);
    expect(l2[0]!.others).toEqual(['R-102', '1,00', '12,50', '12,50', '20 %']);
    expect(l2[1]!.others).toEqual(['', '', '', '', '']);
    // The head is repeated over the continuation.
    expect(await page.locator('.preview-page').nth(1).locator('thead').count()).toBe(1);
    expect(await page.locator('.page-number').allTextContents()).toEqual(['Page 1/2', 'Page 2/2']);
    await close();
  });

  it('cuts one long paragraph by words and never a row of three words', async () => {
    const words = await openPreview('words');
    await words.page.evaluate(() => document.querySelector('.preview-container')!.dispatchEvent(new Event('vorlane2-preview-render-all')));
    await expect.poll(() => words.page.locator('.preview-page-virtual').count()).toBe(0);
    const parts = (await rows(words.page)).filter((r) => r.lineId === 'l1');
    expect(parts.length).toBeGreaterThan(1);
    expect(parts.slice(1).every((r) => r.others.every((o) => o === ''))).toBe(true);
    const all = parts.map((r) => r.designation).join(' ').split(/\s+/);
    expect(all).toHaveLength(1800);
    expect(all.slice(0, 3)).toEqual(['chaudière', 'entretien', 'brûleur']);
    await words.close();

    const three = await openPreview('threeWords');
    const whole = await rows(three.page);
    expect(whole.map((r) => r.designation)).toEqual(['un deux trois']);
    await three.close();
  });

  it('reports a block taller than its page in the console', async () => {
    const { page, close } = await openPreview('oversized');
    const logs = await page.evaluate(() => (window as unknown as { printHarness: { logs: string[] } }).printHarness.logs);
    expect(logs.some((l) => /^\[PrintPreview\] page 1 déborde : scrollHeight=\d+px, clientHeight=\d+px \(Δ=\d+px\)$/.test(l))).toBe(true);
    await close();
  });

  it('keeps far pages as placeholders until a full render', async () => {
    const { page, close } = await openPreview('nine');
    const real = () => page.locator('.preview-page:not(.preview-page-virtual) .page-number').allTextContents();
    expect(await page.locator('.preview-page').count()).toBe(9);
    expect(await real()).toEqual(['Page 1/9', 'Page 2/9', 'Page 3/9']);
    await page.evaluate(() => document.querySelector('.preview-container')!.dispatchEvent(new Event('vorlane2-preview-render-all')));
    await expect.poll(real).toHaveLength(9);
    await page.evaluate(() => document.querySelector('.preview-container')!.dispatchEvent(new Event('vorlane2-preview-render-release')));
    await expect.poll(real).toHaveLength(3);
    await close();
  });

  it('shows one column at zoom 1 and two at 0.5 in a 1400 px window', async () => {
    const { page, close } = await openPreview('invoice');
    const lefts = () =>
      page.locator('.preview-page').evaluateAll((pages) => [...new Set(pages.slice(0, 2).map((p) => Math.round(p.getBoundingClientRect().left)))].length);
    expect(await lefts()).toBe(1);
    await page.evaluate(() => (window as unknown as { printHarness: { zoom(z: number): void } }).printHarness.zoom(0.5));
    await expect.poll(lefts).toBe(2);
    if (screensDir) {
      await page.evaluate(() => (window as unknown as { printHarness: { zoom(z: number): void } }).printHarness.zoom(1));
      await page.waitForTimeout(300);
      await page.screenshot({ path: path.join(screensDir, 'print-preview-zoom-1.png') });
      await page.evaluate(() => (window as unknown as { printHarness: { zoom(z: number): void } }).printHarness.zoom(0.5));
      await page.waitForTimeout(300);
      await page.screenshot({ path: path.join(screensDir, 'print-preview-zoom-0.5.png') });
    }
    await close();
  });

  it('prints a snapshot at zoom 1.25 on two columns as A4 pages one after another, fonts ready', async () => {
    const { page, close } = await openPreview('invoice', 30_000, 2600);
    await page.evaluate(() => (window as unknown as { printHarness: { zoom(z: number): void } }).printHarness.zoom(1.25));
    await expect.poll(() => page.locator('.preview-pages-wrapper').getAttribute('style')).toMatch(/^(?=.*zoom: 1.25)(?=.*grid-template-columns: repeat\(2, 210mm\))/);
    const out = await page.evaluate(() =>
      (window as unknown as { printHarness: { renderAsHost(): Promise<{ snapshot: { fontFamily: string; wrapperHtml: string }; messages: unknown[]; interAtRendered: boolean | null; document: string }> } }).printHarness.renderAsHost(),
    );
    expect(out.messages).toEqual([{ type: 'print-job-rendered', jobId: 'job-1' }]);
    expect(out.snapshot.fontFamily).toBe('Manrope');
    expect(out.interAtRendered).toBe(true);
    expect(out.snapshot.wrapperHtml).not.toContain('measure-area');
    const printed = await page.context().newPage();
    await printed.setContent(out.document);
    await printed.emulateMedia({ media: 'print' });
    const layout = await printed.evaluate(() => {
      const wrapper = document.querySelector('.preview-pages-wrapper')!;
      const pages = [...document.querySelectorAll<HTMLElement>('.preview-page')];
      return {
        display: getComputedStyle(wrapper).display,
        zoom: getComputedStyle(wrapper).zoom,
        sizes: [...new Set(pages.map((p) => `${Math.round(p.getBoundingClientRect().width)}x${Math.round(p.getBoundingClientRect().height)}`))],
        breaks: pages.map((p) => getComputedStyle(p).breakAfter),
      };
    });
    expect(layout).toEqual({ display: 'block', zoom: '1', sizes: ['794x1121'], breaks: ['page', 'page', 'auto'] });
    const pdf = (await printed.pdf({ preferCSSPageSize: true, printBackground: true })).toString('latin1');
    expect(pdf.match(/\/Type\s*\/Page(?!s)/g)?.length).toBe(3);
    await close();
  });

  it('measures a preview opened hidden once it is shown', async () => {
    const { page, close } = await openPreview('paragraphs&hidden=1');
    // Never measured: every row at its default height, all on one page, the tall line whole.
    expect(await page.locator('.page-number').allTextContents()).toEqual(['Page 1/1']);
    await harness(page, (h) => h.reveal());
    await expect.poll(() => page.locator('.page-number').allTextContents()).toEqual(['Page 1/2', 'Page 2/2']);
    expect((await lineRows(page)).filter((r) => r.lineId === 'l2').map((r) => r.designation)).toEqual(['Paragraphe AParagraphe B', 'Paragraphe C']);
    await close();
  });

  it('cuts a changed line again from its new text, and leaves whole a line that can no longer be cut', async () => {
    const { page, close } = await openPreview('words');
    expect(words(await lineRows(page)).slice(0, 2)).toEqual(['chaudière', 'entretien']);
    await harness(page, (h) => h.show('otherWords'));
    await expect.poll(async () => words(await lineRows(page)).length).toBe(1500);
    const cut = await lineRows(page);
    expect(cut.length).toBeGreaterThan(1);
    expect(new Set(words(cut))).toEqual(new Set(['pompe', 'radiateur', 'thermostat', 'purge']));
    await harness(page, (h) => h.show('threeWords'));
    await expect.poll(async () => (await lineRows(page)).map((r) => r.designation)).toEqual(['un deux trois']);
    await close();
  });

  it('lays out one row of each shape whose texts fit on one line, and pages the rows as when every row is laid out', async () => {
    const shared = await openPreview('shapes');
    const unique = await openPreview('shapes&unique=1', 30_000, 1400, undefined, second);
    const leftOut = (page: Page) => page.locator('.measure-area [data-pp-same-shape]').count();
    const laidOut = (page: Page) => page.locator('.measure-area tr[data-line-id]:not([data-pp-same-shape])').count();
    // Most rows take their height from another row; rows whose texts need more than one line do not.
    expect(await leftOut(shared.page)).toBeGreaterThan(200);
    expect(await laidOut(shared.page)).toBeGreaterThan(20);
    expect(await leftOut(unique.page)).toBe(0);
    const pages = await lineRows(shared.page);
    expect(pages).toEqual(await lineRows(unique.page));
    expect(new Set(pages.map((r) => r.page)).size).toBeGreaterThan(5);
    // A row left out is as tall as its laid-out self.
    const heights = await shared.page.evaluate(() => {
      const rows = [...document.querySelectorAll<HTMLElement>('.measure-area tr[data-line-id]')];
      const before = rows.map((r) => (r.hasAttribute('data-pp-same-shape') ? null : r.getBoundingClientRect().height));
      const out = rows.filter((r) => r.hasAttribute('data-pp-same-shape'));
      for (const r of out) r.removeAttribute('data-pp-same-shape');
      const after = rows.map((r) => r.getBoundingClientRect().height);
      return { before, after, out: out.length };
    });
    expect(heights.out).toBeGreaterThan(200);
    // Laying the left-out rows out changes none of the rows already laid out.
    heights.before.forEach((h, i) => h !== null && expect(heights.after[i]).toBe(h));
    await shared.close();
    await unique.close();
  });

  it('cuts the rows again once a late font is in, as a preview that had the font from the start', async () => {
    let release = () => {};
    const held = new Promise<void>((resolve) => (release = resolve));
    // Opened without waiting for the load event: a font the document asks for before its
    // load holds that event back, and this one is held until the rows were read without it.
    const late = await openPreview(
      'words&font=late',
      30_000,
      1400,
      (context) =>
        context.route('**/late-font.woff2', async (route) => {
          await held;
          await route.fulfill({ body: LATE_FONT, contentType: 'font/woff2' });
        }),
      pages,
      'commit',
    );
    const loaded = () => late.page.evaluate(() => document.fonts.check('10pt "Late Serif"'));
    expect(await loaded()).toBe(false);
    const early = await lineRows(late.page);
    release();
    await expect.poll(loaded).toBe(true);
    await harness(late.page, (h) => h.settled(800));
    const after = await lineRows(late.page);

    const ready = await openPreview(
      'words&font=late',
      30_000,
      1400,
      (context) => context.route('**/late-font.woff2', (route) => route.fulfill({ body: LATE_FONT, contentType: 'font/woff2' })),
      second,
    );
    await expect.poll(() => ready.page.evaluate(() => document.fonts.check('10pt "Late Serif"'))).toBe(true);
    await harness(ready.page, (h) => h.settled(800));
    const reference = await lineRows(ready.page);
    expect(after).toEqual(reference);
    // The fallback font cut the line elsewhere: the test sees the new cut.
    expect(early).not.toEqual(reference);
    expect(words(after)).toHaveLength(1800);
    await late.close();
    await ready.close();
  });

  it("prints through the browser's dialog from a hidden frame holding every page, removed a second later", async () => {
    const { page, close } = await openPreview('nine');
    const out = await page.evaluate(() =>
      (window as unknown as { printHarness: { iframePrint(): Promise<{ printed: string[]; left: number; errors: string[] }> } }).printHarness.iframePrint(),
    );
    expect(out.errors).toEqual([]);
    expect(out.printed).toHaveLength(1);
    const html = out.printed[0]!;
    expect(html).toContain('id="preview-print-overrides"');
    expect(html.match(/class="preview-page"/g)).toHaveLength(9);
    expect(html).not.toContain('preview-page-virtual');
    expect(out.left).toBe(0);
    await close();
  });
});
