// The follow-up reports in Debian's Chromium against the devserver's demo company: the stock
// state of articles chosen in the articles list, the intervention list of appointments chosen
// in the appointments list, and the periodic plan tracking, which shows its notice and asks
// the server nothing while the plans are not served.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { type LivePreviewWindow as W, withLivePreviewWorkspace } from './support/livePreviewWorkspace';
import type { ScreensWorkspace } from './support/screensWorkspace';

const SHOTS = '/tmp/shots-reports';

let workspace: ScreensWorkspace;
let page: Page;
withLivePreviewWorkspace((opened) => {
  workspace = opened;
  page = opened.page;
});

const header = () => page.locator('.preview-pages-wrapper .report-header').first();

// Selects the first `count` rows of an entity list, asks for a preview and picks a report.
async function previewFromList(endpoint: string, count: number, report: string): Promise<string[]> {
  await page.evaluate((tab) => (globalThis as W).screens.openTabById(tab), `${endpoint}s`);
  const list = page.locator(`[data-testid="generic-list-page"][data-endpoint="${endpoint}"]`);
  await list.locator('td[data-item-id]').first().waitFor();
  const rows = await list.evaluate((el) => [...new Set([...el.querySelectorAll('td[data-item-id]')].map((td) => td.getAttribute('data-item-id')!))]);
  expect(rows.length).toBeGreaterThanOrEqual(count);
  await list.locator(`td[data-item-id="${rows[0]}"]`).first().click();
  for (const id of rows.slice(1, count)) await list.locator(`td[data-item-id="${id}"]`).first().click({ modifiers: ['Control'] });
  await list.locator('[data-action-id=preview] button').first().click();
  const chooser = page.getByTestId('selection-print-chooser');
  await chooser.getByText(`${count} éléments sélectionnés`, { exact: false }).waitFor();
  await chooser.getByRole('button', { name: report, exact: true }).click();
  return rows.slice(0, count);
}

describe('the follow-up reports', () => {
  it('prints the stock state of the articles chosen in their list, dated today', async () => {
    await previewFromList('article', 6, 'Etat du stock');
    await header().locator('.subtitle').getByText('6 articles').waitFor();
    await header().getByText(/^Etat du stock au \d\d\/\d\d\/\d{4}$/).waitFor();
    expect(await page.locator('.preview-page th').allInnerTexts()).toEqual(
      expect.arrayContaining(['Référence', 'Désignation', 'Lieu de stockage', 'Quantité', 'PRMP', 'Montant PRMP', 'P.V.', 'Montant']),
    );
    expect(await page.locator('.preview-page tbody tr').count()).toBeGreaterThanOrEqual(6);
    await page.locator('.preview-page tr', { hasText: 'Total général' }).first().waitFor();
    await page.screenshot({ path: `${SHOTS}/stock-state.png` });
    // Grouped by vehicle, the van stock rows of the demo's articles.
    await page.getByRole('tab', { name: 'Paramètres' }).click();
    await page.getByLabel('Type de stock').selectOption('vehicles');
    await header().getByText(/^Etat du stock véhicules au \d\d\/\d\d\/\d{4}$/).waitFor();
    await page.screenshot({ path: `${SHOTS}/stock-state-vehicles.png` });
    await page.getByRole('tab', { name: 'Template' }).click();
  });

  it('prints the intervention list of the appointments chosen in their list', async () => {
    await previewFromList('appointment', 8, 'Liste des interventions');
    await header().locator('.subtitle').getByText('8 interventions').waitFor();
    await header().getByText('Interventions', { exact: true }).waitFor();
    expect(await page.locator('.preview-page th').allInnerTexts()).toEqual(
      expect.arrayContaining(['Intervention', 'Date', 'Client', 'Technicien', 'Observations / Compte rendu', 'H.T.']),
    );
    await page.locator('.preview-page tr', { hasText: 'Total général' }).first().waitFor();
    await page.screenshot({ path: `${SHOTS}/intervention-list.png` });
  });

  it('shows the periodic tracking notice and asks nothing while the plans are not served', async () => {
    const ids = await page.evaluate(() => (globalThis as W).livePreview.firstIds('contract', 3));
    await workspace.clearRequestLog();
    await page.evaluate((i) => (globalThis as W).livePreview.openReport('periodic-intervention-tracking', 'contract', i, 'Aperçu — Suivi'), ids);
    await page.getByText('État en préparation : les données du plan périodique attendent une mise à jour de la base.').waitFor();
    await page.waitForTimeout(500);
    const asked = (await workspace.requestLog()).filter((r) => !r.path.includes('/hubs/') && (r.path.endsWith('/fetch') || r.method === 'GET'));
    expect(asked.filter((r) => /periodicdeviceappointment|\/contract\//i.test(r.path))).toEqual([]);
    await page.screenshot({ path: `${SHOTS}/periodic-notice.png` });
    expect(workspace.pageErrors).toEqual([]);
  });
});
