// The demo company's quotation reports in Debian's Chromium against the devserver's small demo:
// the "Liste des devis" and the "Analyse devis" list name each quotation's client (not its
// title), and the quotation analysis gives each kind's margin with its rate. With VORLANE_SCREENS_DIR set, screenshots go
// there.
import path from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { type LivePreviewWindow as W, withLivePreviewWorkspace } from './support/livePreviewWorkspace';

const shots = process.env.VORLANE_SCREENS_DIR;
let page: Page;
withLivePreviewWorkspace((opened) => {
  page = opened.page;
});

const spaces = (s: string) => s.replace(/[\u00a0\u202f]/g, ' ');
const rows = () => page.locator('.preview-pages-wrapper .preview-page:not(.preview-page-virtual) table tbody tr');

describe('the demo\'s quotation reports', () => {
  it.each([
    ['Liste des devis', 'quotation-list'],
    ['Analyse devis', 'quotation-analysis-list'],
  ])('"%s" lists each quotation with its client\'s name', async (_title, report) => {
    const ids = await page.evaluate(() => (globalThis as W).livePreview.firstIds('quotation', 50));
    expect(ids.length).toBe(17);
    await page.evaluate(([t, i]) => (globalThis as W).livePreview.openReport(t as string, 'quotation', i as string[], 'Aperçu'), [report, ids] as const);
    await page.locator(`[data-template-id="${report}"][aria-current=true]`).waitFor();
    await page.locator('.preview-pages-wrapper .report-header .subtitle').getByText('17 devis', { exact: true }).waitFor();
    const byNumber = new Map<string, string>();
    await expect.poll(async () => {
      byNumber.clear();
      for (const row of await rows().all()) {
        const cells = await row.locator('td').allInnerTexts();
        const number = /D\d{7}/.exec(cells[0] ?? '')?.[0];
        if (number) byNumber.set(number, spaces(cells[1] ?? '').split('\n')[0]!.trim());
      }
      return byNumber.size;
    }).toBe(17);
    expect([...byNumber.values()].every((client) => client !== '')).toBe(true);
    // The boiler replacement is titled so: its client is M. Fournier; the dentist's surgery its own.
    expect(byNumber.get('D2026900')).toBe('Fournier Julien');
    expect(byNumber.get('D2026002')).toBe('Cabinet Dentaire Rivière');
    if (shots) await page.screenshot({ path: path.join(shots, `demo-${report}.png`) });
  });

  it('the analysis of the boiler quotation gives each kind\'s margin and its rate on cost', async () => {
    // D2026900, the boiler replacement, made with an id of its own.
    const boiler = '000001a0-0000-4000-8000-000000000001';
    expect(await page.evaluate(() => (globalThis as W).livePreview.firstIds('quotation', 50))).toContain(boiler);
    await page.evaluate(([i]) => (globalThis as W).livePreview.openEntity('quotation', i!, 'Aperçu'), [boiler] as const);
    await page.locator('[data-template-id="quotation-analysis"]').click();
    await page.locator('[data-template-id="quotation-analysis"][aria-current=true]').waitFor();
    const table = page.locator('.preview-page table').filter({ hasText: 'Catégorie' }).first();
    await expect.poll(async () => spaces(await table.innerText())).toContain('Total');
    const text = spaces(await table.innerText());
    // Goods: 2 780 € sold for 2 002 € of cost; labour: 520 € for 360 €; the quotation 3 300 € for 2 362 €.
    expect(text).toMatch(/Pièces\t1 820,00 €\t2 002,00 €\t2 780,00 €\t778,00 €\t38,86 %/);
    expect(text).toMatch(/Main d'œuvre\t0,00 €\t360,00 €\t520,00 €\t160,00 €\t44,44 %/);
    expect(text).toMatch(/Total\t1 820,00 €\t2 362,00 €\t3 300,00 €\t938,00 €\t39,71 %/);
    if (shots) await page.screenshot({ path: path.join(shots, 'demo-quotation-analysis.png') });
  });
});
