// Every selection report of the catalogue over demo records in Debian's Chromium: each page of
// each report holds what it is given, its columns within the page at their widths. A page whose
// content runs past its foot (the preview's "[PrintPreview] page <n> déborde" warning) fails.
import { mkdirSync } from 'node:fs';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { type LivePreviewWindow as W, withLivePreviewWorkspace } from './support/livePreviewWorkspace';

const SCREENS = process.env.VORLANE_SCREENS_DIR;
// VORLANE_REPORT_IDS="invoice-list,quotation-list": only those reports (to look at a few).
const ONLY = process.env.VORLANE_REPORT_IDS?.split(',').filter(Boolean);

let page: Page;
withLivePreviewWorkspace((opened) => {
  page = opened.page;
});

/** The preview once its pages stop changing. */
async function settled(): Promise<void> {
  const wrapper = page.locator('.preview-pages-wrapper').first();
  let last = '';
  for (let i = 0; i < 40; i++) {
    const now = await wrapper.innerHTML();
    if (now === last) return;
    last = now;
    await page.waitForTimeout(150);
  }
}

describe('the selection reports over the demo', () => {
  it('lays every report out within its pages', async () => {
    const warnings: string[] = [];
    page.on('console', (m) => {
      if (m.type() === 'warning' && m.text().includes('déborde')) warnings.push(m.text());
    });
    const reports = (await page.evaluate(() => (globalThis as W).livePreview.catalogue())).filter((r) => r.kind === 'selection' && (!ONLY || ONLY.includes(r.id)));
    if (!ONLY) expect(reports.length).toBeGreaterThan(40);
    if (SCREENS) mkdirSync(`${SCREENS}/reports`, { recursive: true });
    const faults: string[] = [];
    for (const report of reports) {
      const ids = await page.evaluate(([e]) => (globalThis as W).livePreview.firstIds(e!, 20), [report.entityType] as const);
      warnings.length = 0;
      await page.evaluate(([t, e, i]) => (globalThis as W).livePreview.openReport(t as string, e as string, i as string[], 'Aperçu'), [report.id, report.entityType, ids] as const);
      await page.locator(`[data-template-id="${report.id}"][aria-current=true]`).waitFor();
      await page.locator('.preview-container:not([data-testid=report-loading]) .preview-page').first().waitFor({ timeout: 30_000 }).catch(() => undefined);
      await settled();
      const over = await page.evaluate(() =>
        [...document.querySelectorAll<HTMLElement>('.preview-pages-wrapper .preview-page:not(.preview-page-virtual)')]
          .map((p, i) => ({ page: i + 1, by: p.scrollHeight - p.clientHeight, wide: Math.max(0, ...[...p.querySelectorAll('table')].map((t) => t.scrollWidth - p.clientWidth)) }))
          .filter((p) => p.by > 2 || p.wide > 0),
      );
      // No column so narrow that a number reads down it (10 mm: a short date or an amount).
      const narrow = await page.evaluate(() => {
        const mm = document.querySelector<HTMLElement>('.preview-page')!.clientWidth / 210;
        return [...document.querySelectorAll<HTMLElement>('.preview-pages-wrapper table.report thead th')].filter((th) => th.offsetWidth < 10 * mm).map((th) => th.innerText);
      });
      for (const label of new Set(narrow)) faults.push(`${report.id}: column "${label}" narrower than 10 mm`);
      for (const o of over) faults.push(`${report.id} (${ids.length} ${report.entityType}): page ${o.page} ${o.by > 2 ? `${o.by}px too tall` : `${o.wide}px too wide`}`);
      for (const w of warnings) faults.push(`${report.id}: ${w}`);
      if (SCREENS) await page.locator('.preview-pages-wrapper .preview-page').first().screenshot({ path: `${SCREENS}/reports/${report.id}.png` });
    }
    expect(faults).toEqual([]);
  }, 900_000);
});
