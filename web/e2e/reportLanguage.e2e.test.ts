// The report chooser and the preview tab in the interface language, in Debian's Chromium
// against the devserver's demo: in English the chooser names the reports from the text tables,
// the preview tab reads "Preview — …", and both follow a change back to French.
import { mkdirSync } from 'node:fs';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { type LivePreviewWindow as W, withLivePreviewWorkspace } from './support/livePreviewWorkspace';

const SHOTS = process.env.VORLANE_SCREENS_DIR ?? '/tmp/shots-report-language';

let page: Page;
withLivePreviewWorkspace((opened) => {
  page = opened.page;
});

const previewTitle = () => page.evaluate(() => (globalThis as W).screens.tabs().find((t) => t.id === 'live-preview')?.title);

describe('report names in the interface language', () => {
  it('offers and titles the VAT of invoices in English, then in French again', async () => {
    mkdirSync(SHOTS, { recursive: true });
    await page.evaluate(() => (globalThis as W).livePreview.language('en'));
    try {
      await page.evaluate(() => (globalThis as W).screens.openTabById('invoices'));
      const list = page.locator('[data-testid="generic-list-page"][data-endpoint="invoice"]');
      await list.locator('td[data-item-id]').first().waitFor();
      const ids = await list.evaluate((el) => [...new Set([...el.querySelectorAll('td[data-item-id]')].map((td) => td.getAttribute('data-item-id')!))].slice(0, 3));
      await list.locator(`td[data-item-id="${ids[0]}"]`).first().click();
      for (const id of ids.slice(1)) await list.locator(`td[data-item-id="${id}"]`).first().click({ modifiers: ['Control'] });
      await list.locator('[data-action-id=preview] button').first().click();
      const chooser = page.getByTestId('selection-print-chooser');
      await chooser.getByRole('button', { name: 'VAT on invoices', exact: true }).waitFor();
      expect(await chooser.getByRole('button', { name: 'Invoice list', exact: true }).count()).toBe(1);
      await page.screenshot({ path: `${SHOTS}/chooser-en.png` });
      await chooser.getByRole('button', { name: 'VAT on invoices', exact: true }).click();
      await page.locator('.preview-page .report-header .title', { hasText: 'T.V.A. Factures' }).waitFor();
      await expect.poll(previewTitle).toBe('Preview — VAT on invoices');
      await page.locator('[data-template-id="vat-invoices"]', { hasText: 'VAT on invoices' }).waitFor();
      await page.getByText('VAT on invoices', { exact: true }).first().waitFor();
      await expect.poll(() => page.locator('.preview-page td').getByText(/^TVA \d+(\.\d+)? %$/).count()).toBeGreaterThan(0);
      await page.screenshot({ path: `${SHOTS}/preview-en.png` });
    } finally {
      await page.evaluate(() => (globalThis as W).livePreview.language('fr'));
    }
    await expect.poll(previewTitle).toBe('Aperçu — T.V.A. Factures');
  }, 180_000);
});
