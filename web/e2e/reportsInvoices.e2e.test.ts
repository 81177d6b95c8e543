// The unpaid invoices and the VAT of invoices in Debian's Chromium against the devserver's demo
// company, over invoices selected in the invoice list and shown through its preview action.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { type LivePreviewWindow as W, withLivePreviewWorkspace } from './support/livePreviewWorkspace';
import type { ScreensWorkspace } from './support/screensWorkspace';

const SHOTS = '/tmp/shots-reports-invoices';

let workspace: ScreensWorkspace;
let page: Page;
withLivePreviewWorkspace((opened) => {
  workspace = opened;
  page = opened.page;
});

const subtitle = () => page.locator('.preview-pages-wrapper .report-header .subtitle').first();
const title = () => page.locator('.preview-pages-wrapper .report-header .title').first();

describe('the invoice reports over a selection of the invoice list', () => {
  let selected: string[] = [];

  it('shows the unpaid invoices of the selected invoices, by client', async () => {
    await page.evaluate(() => (globalThis as W).screens.openTabById('invoices'));
    const list = page.locator('[data-testid="generic-list-page"][data-endpoint="invoice"]');
    await list.locator('td[data-item-id]').first().waitFor();
    const rows = await list.evaluate((el) => [...new Set([...el.querySelectorAll('td[data-item-id]')].map((td) => td.getAttribute('data-item-id')!))]);
    expect(rows.length).toBeGreaterThanOrEqual(2);
    selected = rows.slice(0, 10);
    await list.locator(`td[data-item-id="${selected[0]}"]`).first().click();
    for (const id of selected.slice(1)) await list.locator(`td[data-item-id="${id}"]`).first().click({ modifiers: ['Control'] });
    await list.locator('[data-action-id=preview] button').first().click();
    const chooser = page.getByTestId('selection-print-chooser');
    await chooser.getByText(`${selected.length} éléments sélectionnés`, { exact: false }).waitFor();
    await chooser.getByRole('button', { name: 'Impayés', exact: true }).click();
    await page.locator('.preview-page .report-header').first().waitFor();
    await title().getByText('Impayés', { exact: true }).waitFor();
    expect(await page.evaluate(() => (globalThis as W).livePreview.target()?.entityIds)).toEqual(selected);
    await expect.poll(async () => (await subtitle().innerText()).trim()).toMatch(/^\d+ factures$/);
    const kept = Number((await subtitle().innerText()).trim().split(' ')[0]);
    expect(kept).toBeLessThanOrEqual(selected.length);
    // One total per client, and the grand total.
    if (kept > 0) expect(await page.locator('.preview-page tr.report-group-total').count()).toBeGreaterThan(0);
    await page.locator('.preview-page').getByText('Reste dû', { exact: true }).first().waitFor();
    await page.screenshot({ path: `${SHOTS}/invoice-unpaid.png` });
  });

  it('switches to the VAT of the same invoices, one row per rate', async () => {
    await page.locator('[data-template-id=vat-invoices]').click();
    await title().getByText('T.V.A. Factures', { exact: true }).waitFor();
    await subtitle().getByText(`${selected.length} factures`, { exact: true }).waitFor();
    await page.locator('.preview-page').getByText('Montant T.V.A.', { exact: true }).first().waitFor();
    await expect.poll(() => page.locator('.preview-page td').getByText(/^TVA \d/).count()).toBeGreaterThan(0);
    await page.locator('.preview-page').getByText('Total général').first().waitFor();
    await page.screenshot({ path: `${SHOTS}/vat-invoices.png` });
    expect(workspace.pageErrors).toEqual([]);
  });
});
