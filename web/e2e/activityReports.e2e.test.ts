// Two reports over the devserver's demo company in Debian's Chromium: the client list with the
// installed devices of each client, and the contracts invoiced but not serviced, whose demo
// invoices give rows and one hidden by its completed maintenance visit.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { type LivePreviewWindow as W, previewReaders, withLivePreviewWorkspace } from './support/livePreviewWorkspace';
import type { ScreensWorkspace } from './support/screensWorkspace';

const SHOTS = '/tmp/shots-reports';

let workspace: ScreensWorkspace;
let page: Page;
withLivePreviewWorkspace((opened) => {
  workspace = opened;
  page = opened.page;
});

const { firstIds, subtitle, texts } = previewReaders(() => page);

describe('the activity reports', () => {
  it('lists the demo clients, then with showParc one group per client with its devices', async () => {
    const ids = await firstIds('client', 6);
    await page.evaluate((i) => (globalThis as W).livePreview.openReport('client-list', 'client', i, 'Aperçu — Liste des clients'), ids);
    await subtitle().getByText('6 clients').waitFor();
    const head = await texts('table.report thead th');
    expect(head.slice(0, 3)).toEqual(['Client', 'Adresse', 'Téléphones']);
    // Every client has a row, with its reference.
    expect((await texts('table.report tbody tr')).filter((t) => t.includes('Réf.')).length).toBe(6);
    await page.screenshot({ path: `${SHOTS}/client-list.png` });

    await page.getByRole('tab', { name: 'Paramètres' }).click();
    const parc = page.getByLabel('Détailler le parc (une ligne par appareil)');
    await parc.check();
    await page.locator('.preview-pages-wrapper table.report thead th').getByText('Appareil', { exact: true }).waitFor();
    const groups = await texts('tr.report-group-header');
    expect(groups).toHaveLength(6);
    // The demo gives each client a device at its site, with a serial number "SN…".
    const rows = await texts('table.report tbody tr:not(.report-group-header)');
    expect(rows.length).toBeGreaterThanOrEqual(6);
    expect(rows.every((r) => /SN\d+/.test(r))).toBe(true);
    await page.screenshot({ path: `${SHOTS}/client-list-parc.png` });
    expect(workspace.pageErrors).toEqual([]);
  });

  it('prints a client sheet per client: its name over its identity lines, then its park', async () => {
    const ids = await firstIds('client', 3);
    await page.evaluate((i) => (globalThis as W).livePreview.openReport('client-sheet', 'client', i, 'Aperçu — Fiche client'), ids);
    await subtitle().getByText('3 clients').waitFor();
    expect(await texts('.report-section-title')).toHaveLength(3);
    expect((await texts('tr.report-group-header')).every((t) => t === 'Parc')).toBe(true);
    await page.screenshot({ path: `${SHOTS}/client-sheet.png` });
    expect(workspace.pageErrors).toEqual([]);
  });

  it('prints the demo contract invoices not followed by a maintenance visit, by rate', async () => {
    // Every contract of the demo: three of the clients' first contracts are invoiced, the first
    // one visited afterwards; no other contract has an invoice of its own.
    const ids = await firstIds('contract', 1000);
    await page.evaluate((i) => (globalThis as W).livePreview.openReport('contract-invoiced-not-done', 'contract', i, 'Aperçu — Contrats facturés non faits'), ids);
    await subtitle().getByText('2 facturations').waitFor();
    const rows = await texts('table.report tbody tr');
    expect(rows.filter((r) => r.includes('FCT2025-'))).toHaveLength(2);
    expect(rows.some((r) => r.includes('FCT2025-001'))).toBe(false);
    expect((await texts('tr.report-group-header'))[0]).toContain('Totaux par taux de TVA');
    expect(rows.some((r) => r.includes('300,00'))).toBe(true);
    await page.screenshot({ path: `${SHOTS}/contract-invoiced-not-done.png` });

    // Invoices of September only: the hidden one stays hidden, the subtitle names the period.
    await page.getByRole('tab', { name: 'Paramètres' }).click();
    await page.getByLabel('Factures du').click();
    await page.keyboard.type('12092025');
    await page.keyboard.press('Enter');
    await subtitle().getByText('1 facturations, du 12/09/2025').waitFor();
    expect(workspace.pageErrors).toEqual([]);
  });
});
