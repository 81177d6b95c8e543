// Two collective contract reports over the devserver's demo landlords in Debian's Chromium: the
// lodging follow-up of the autumn campaign (visits, absences, lodgings never seen), and the
// billing schedule of the services' quarterly deadlines, then those still to invoice.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { type LivePreviewWindow as W, previewReaders, withLivePreviewWorkspace } from './support/livePreviewWorkspace';
import type { ScreensWorkspace } from './support/screensWorkspace';

const SHOTS = '/tmp/shots-reports-collective';

let workspace: ScreensWorkspace;
let page: Page;
withLivePreviewWorkspace((opened) => {
  workspace = opened;
  page = opened.page;
});

const { firstIds, subtitle, texts } = previewReaders(() => page);

describe('the collective contract reports', () => {
  it('follows the lodgings of the plannings: the last visit, the absences, the lodgings never visited', async () => {
    const ids = await firstIds('collectiveContract', 10);
    await page.evaluate((i) => (globalThis as W).livePreview.openReport('collective-lodging-tracking', 'collectiveContract', i, 'Aperçu — Suivi logements'), ids);
    // Twelve lodgings in the autumn campaign, six of them in the visit round too.
    await subtitle().getByText('18 logements').waitFor();
    const head = await texts('table.report thead th');
    // The head repeats on every page.
    expect(head.slice(0, 5)).toEqual(['Collectif', 'Client', 'Résidence', 'Dernière intervention', 'Absences']);
    const rows = await texts('table.report tbody tr');
    expect(rows).toHaveLength(18);
    expect(rows.every((r) => r.includes('CC2025-002'))).toBe(true);
    expect(rows.filter((r) => r.includes('RDV-CC-'))).toHaveLength(8);
    expect(rows.some((r) => /1 : \d\d\/10\/2025 Refus/.test(r))).toBe(true);
    await page.screenshot({ path: `${SHOTS}/collective-lodging-tracking.png` });

    await page.getByRole('tab', { name: 'Paramètres' }).click();
    await page.getByLabel('Type de suivi').selectOption('not-done');
    await subtitle().getByText('10 logements').waitFor();
    expect(await page.locator('.preview-pages-wrapper .report-header').first().innerText()).toContain('Suivi logements non faits');
    await page.screenshot({ path: `${SHOTS}/collective-lodging-tracking-not-done.png` });
    expect(workspace.pageErrors).toEqual([]);
  });

  it('prints the billing schedule of the deadlines, then only those to invoice', async () => {
    const ids = await firstIds('collectiveContract', 10);
    await page.evaluate((i) => (globalThis as W).livePreview.openReport('collective-billing-schedule', 'collectiveContract', i, 'Aperçu — Échéancier de facturation'), ids);
    await subtitle().getByText('8 échéances').waitFor();
    const rows = await texts('table.report tbody tr');
    expect(rows.filter((r) => r.includes('FCT2026-CC01'))).toHaveLength(2);
    expect(rows.some((r) => r.includes('Agence Lyon 8e'))).toBe(true);
    expect(rows.at(-1)).toMatch(/^Total général.*3\u202f360,00/);
    await page.screenshot({ path: `${SHOTS}/collective-billing-schedule.png` });

    await page.getByRole('tab', { name: 'Paramètres' }).click();
    await page.getByLabel('À facturer seulement (sans facture)').check();
    await subtitle().getByText('6 échéances, à facturer').waitFor();
    expect((await texts('table.report tbody tr')).some((r) => r.includes('FCT2026-CC01'))).toBe(false);
    await page.screenshot({ path: `${SHOTS}/collective-billing-schedule-to-invoice.png` });
    expect(workspace.pageErrors).toEqual([]);
  });
});
