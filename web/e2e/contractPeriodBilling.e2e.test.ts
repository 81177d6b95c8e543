// "Facturer le contrat" twice on a monthly contract in Debian's Chromium against the devserver:
// the first click makes the period's invoice and moves the next invoice date on, the second is
// refused with the invoice already made; the stored contract and invoices are read back
// through the API. Build the native devserver first.
import type { Page } from 'playwright-core';
import { expect, it } from 'vitest';
import { type ScreensWindow as W, type ScreensWorkspace } from './support/screensWorkspace';
import { anyDialog, withSheetWorkspace } from './support/sheetWorkspace';
import { storeContract } from './support/storedContract';

let workspace: ScreensWorkspace;
let page: Page;
let agencyId: string;
let siteClientId: string;
type Screens = W['screens'] & { firstId(endpoint: string): Promise<string | null> };
withSheetWorkspace({}, anyDialog, async (opened) => {
  workspace = opened;
  page = opened.page;
  agencyId = (await page.evaluate(() => (globalThis as unknown as { screens: Screens }).screens.firstId('agency')))!;
  siteClientId = (await page.evaluate(() => (globalThis as unknown as { screens: Screens }).screens.firstId('siteClient')))!;
});

/** The stored records of an entity whose field has that value, read with the command-line token. */
async function stored(entity: string, field: string, value: string): Promise<Record<string, unknown>[]> {
  const r = await fetch(`${workspace.servers.businessRoot}${entity}/fetch`, {
    method: 'POST',
    headers: { Authorization: `Bearer ${workspace.adminToken}`, 'Content-Type': 'application/json' },
    body: JSON.stringify({ Filters: { Operator: 'AND', Conditions: [{ Rule: { [field]: value } }] }, PageSize: 100 }),
  });
  expect(r.status).toBe(200);
  return ((await r.json()) as { Data: Record<string, unknown>[] }).Data;
}

async function dialog(): Promise<{ title: string; message: string }> {
  const box = page.locator('[role=dialog]:has([data-dialog-message])').last();
  await box.waitFor();
  const shown = { title: (await box.locator('h3').textContent()) ?? '', message: (await box.locator('[data-dialog-message]').textContent()) ?? '' };
  await box.getByRole('button', { name: 'OK' }).click();
  await box.waitFor({ state: 'detached' });
  return shown;
}

it('bills a month once: the next invoice date moves on and a second request names the invoice already made', async () => {
  const id = await storeContract(workspace, {
    prefix: 'KM',
    siteClientId,
    agencyId,
    fields: { Invoicing: 1, NextInvoiceDate: '2026-01-01T00:00:00', InvoiceNumber: 1 },
  });
  await page.evaluate((i) => (globalThis as W).screens.openSheet('contract', i), id);
  const sheet = page.locator(`[data-entity-sheet="contract-${id}"]`);
  await sheet.locator('[data-sheet-title]').waitFor();
  const bill = sheet.locator('[data-sheet-action="bill"] button');

  await bill.click();
  expect(await dialog()).toEqual({ title: 'Facturer le contrat', message: 'Facture créée.' });
  // The sheet hears the contract's new period from the server.
  await expect
    .poll(() => page.evaluate((i) => (globalThis as W).screens.record('contract', i)?.NextInvoiceDate ?? null, id))
    .toBe('2026-02-01T00:00:00');

  await bill.click();
  const [line] = await stored('invoiceLine', 'ContractId', id);
  const [invoice] = await stored('invoice', 'Id', String(line!.InvoiceId));
  expect(await dialog()).toEqual({
    title: 'Facturer le contrat',
    message: `Cette période du contrat est déjà facturée : facture ${String(invoice!.InvoiceNumber)}. La prochaine facture est au 01/02/2026.`,
  });

  expect((await stored('invoiceLine', 'ContractId', id)).length).toBe(1);
  expect((await stored('contract', 'Id', id))[0]).toMatchObject({ NextInvoiceDate: '2026-02-01T00:00:00', InvoiceNumber: 2, InvoiceId: invoice!.Id });
  expect(await page.evaluate((i) => (globalThis as W).screens.isChanged('contract', i), id)).toBe(false);
});
