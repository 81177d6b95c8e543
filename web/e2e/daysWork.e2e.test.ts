// One office worker's day in Debian's Chromium against the devserver's small demo, on the demo's
// day, doing from the screen only what a user does: a quotation of two library lines added with
// "+", one dragged in, a comment and a discount, saved, its totals the arithmetic of its lines
// and its margin from the articles' costs; then "Facturer". The steps live in
// e2e/support/daysWork.mjs, shared with the bench and the desktop host's replay.
// With VORLANE_SCREENS_DIR set, a screenshot of each step goes there.
import { mkdirSync } from 'node:fs';
import { randomBytes } from 'node:crypto';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { apiSession, cents, daysWork, euros } from './support/daysWork.mjs';
import { freshDaySession, openDayPage } from './support/daySession';
import { startWorkspaceServers, type WorkspaceServers } from './support/workspaceServers';

const shotsDir = process.env.VORLANE_SCREENS_DIR;
const password = randomBytes(12).toString('hex');
let servers: WorkspaceServers;
let pages: Awaited<ReturnType<typeof openDayPage>>['pages'];
let page: Page;
let day: ReturnType<typeof daysWork>;
let invoiceNumber = '';
let quotationNumber = '';
let quotationTotals: { ht: number; vat: number; ttc: number } | undefined;
const pageErrors: string[] = [];

beforeAll(async () => {
  if (shotsDir) mkdirSync(shotsDir, { recursive: true });
  servers = await startWorkspaceServers({ password });
  ({ pages, page } = await openDayPage(servers, pageErrors));
  day = daysWork(page, { shotsDir });
  await day.signIn(servers.origin, 'claire.martin', password);
  await day.shoot('day-01-board');
}, 240_000);
afterAll(async () => {
  // The page ran on the demo's day (its clock installed): it is not handed to the next file.
  await pages?.discard();
  await servers?.close();
});

/** Another session of the same user, in a browser context of its own, on the demo's day. */
const freshSession = () => freshDaySession(pages, servers, (p) => daysWork(p, { shotsDir }), 'claire.martin', password);

/** The shown rows of the quotation's line table, as the user reads them. */
async function lineRows() {
  const rows = day.quotation.rows();
  const out: { reference: string; cost: number; net: number; quantity: number; amount: number; discount: number; type: string }[] = [];
  for (let i = 0; i < (await rows.count()); i++) {
    const read = (key: string) => day.quotation.cell(i, key).innerText();
    const amount = await read('Amount');
    out.push({
      reference: (await read('ArticleId')).trim(),
      cost: euros((await read('CostPrice')) || '0'),
      net: euros((await read('NetPrice')) || '0'),
      quantity: Number((await read('Quantity')) || '0'),
      amount: amount.trim() === '' ? 0 : euros(amount),
      discount: Number((await read('Discount')).replace(/[^\d,]/g, '').replace(',', '.') || '0'),
      type: amount.trim() === '' ? 'C' : 'P',
    });
  }
  return out;
}

describe("an office worker's day", () => {
  it('a client created with its site gets its reference, and a fresh session reads them back', async () => {
    await day.newClientWithSite();
    await day.shoot('day-02-client-new');
    await day.save();
    const reference = day.field('Référence').locator('input');
    await expect.poll(() => reference.inputValue()).toMatch(/^C\d{5}$/);
    const given = await reference.inputValue();
    await day.shoot('day-03-client-saved');
    const { fresh, other } = await freshSession();
    try {
      // Found by its name where a quotation chooses its client: its reference, site and address come back.
      await other.newFromList('Devis');
      await other.choose('Client', 'Dupré Hélène', 'Dupré');
      const panel = other.sheet();
      await panel.getByText(given, { exact: false }).first().waitFor();
      await expect.poll(async () => (await panel.innerText()).replace(/\s+/g, ' ')).toContain('12 rue des Lilas');
      expect((await panel.innerText()).replace(/\s+/g, ' ')).toContain('69003 Lyon');
      await expect.poll(() => other.field('Site').innerText()).toContain('Dupré - Lyon');
      await other.shoot('day-04-client-fresh-session');
    } finally {
      await fresh.close();
    }
  });
  it('a device added from the client\'s "Parc" tab and a contract from its "Contrats" tab, each saved by the client\'s save and read back from another session', async () => {
    const sheet = day.sheet();
    await day.deviceFromPark('Dupré - Lyon', 'SN-DAY-0131');
    await day.shoot('day-05a-park-device');
    await day.save();
    await day.shoot('day-05b-park-saved');
    // As another session reads them from the server: the device, and its placement at the site.
    const { read } = await apiSession({ auth: servers.authRoot, api: servers.businessRoot }, 'claire.martin', password);
    await expect.poll(async () => (await read('device', 'SerialNumber', 'SN-DAY-0131')).length).toBe(1);
    const [device] = await read('device', 'SerialNumber', 'SN-DAY-0131');
    const placements = await read('sitedevice', 'DeviceId', device!.Id as string);
    expect(placements.map((p) => [p.SiteId, p.ExitDate])).toEqual([[device!.SiteId, null]]);
    const [site] = await read('site', 'Id', device!.SiteId as string);
    expect(site!.Name).toBe('Dupré - Lyon');
    await day.shoot('day-05c-park-stored');

    // A maintenance contract from the "Contrats" tab: its company chosen, saved by the client's save, numbered.
    await day.contractFromContracts('Agence de Lyon', 'Lyon');
    await day.shoot('day-06a-contract-new');
    await day.save();
    const [link] = await read('siteclient', 'SiteId', device!.SiteId as string);
    await expect.poll(async () => (await read('contract', 'SiteClientId', link!.Id as string)).map((c) => String(c.ContractNumber ?? ''))).toEqual([
      expect.stringMatching(/^CT\d+$/),
    ]);
    const [contract] = await read('contract', 'SiteClientId', link!.Id as string);
    await sheet.getByText(String(contract!.ContractNumber)).first().waitFor();
    await day.shoot('day-06b-contract-saved');
  });
  it('an appointment created and dragged onto a technician\'s day', async () => {
    await day.newFromList('Rendez-vous');
    await day.choose('Client', 'Dubois Isabelle', 'Dubois');
    await day.choose("Type d'intervention", 'Dépannage');
    await day.choose('Tranche horaire', 'Matin');
    // Choosing the client empties the agency: it is chosen again.
    await day.choose('Société', 'Agence de Lyon');
    await day.shoot('day-05-appointment-new');
    await day.save();
    await expect.poll(() => page.getByText('Sauvegarde impossible').count()).toBe(0);
    await day.sheet().getByText('Non planifié').waitFor();
    // Numbered by the server on its save.
    const numberBox = day.field('N° RDV').locator('input');
    await expect.poll(() => numberBox.inputValue()).toMatch(/^RDV/);
    const appointmentNumber = await numberBox.inputValue();
    await day.shoot('day-06-appointment-saved');
    // Undated, it waits in the planning's "Sans date" tab, and is dragged onto Catherine Vincent's 10:00.
    const { to, slot, column } = await day.dragOntoPlanning(appointmentNumber, 'Catherine Vincent', { beforeDrag: () => day.shoot('day-07-planning-undated') });
    const event = page.locator('.ec-event.planning-appointment').filter({ hasText: 'Dubois' }).first();
    await event.waitFor();
    const box = (await event.boundingBox())!;
    // In Catherine Vincent's column, from 10:00.
    expect(Math.abs(box.x + box.width / 2 - to.x)).toBeLessThan(column.width / 2);
    expect(Math.abs(box.y - slot.y)).toBeLessThan(slot.height);
    await day.shoot('day-08-planning-dragged');
  });

  it('a quotation: two library lines with "+", one dragged in, a comment and a discount, saved; its totals are the arithmetic of its lines, its margin from the articles\' costs', async () => {
    await day.newFromList('Devis');
    await day.choose('Client', 'Dubois Isabelle', 'Dubois');
    // A counter sale: a customer order of it needs no construction site.
    await day.choose('Type vente', 'Vente comptoir');
    // Choosing the client empties the agency (another engineer's fix): it is chosen again.
    await day.choose('Société', 'Agence de Lyon');
    // Finished and ordered by the client, so that it can be invoiced.
    await day.tick('Terminé');
    await day.tick('Commande client');
    await day.shoot('day-10-quotation-header');
    await day.quotation.openLines();
    await day.quotation.addWithPlus('ART000002');
    await day.quotation.addWithPlus('ART000006');
    await expect.poll(() => day.quotation.rows().count()).toBe(2);
    await day.quotation.addByDrag('ART000004');
    await expect.poll(() => day.quotation.rows().count()).toBe(3);
    await day.quotation.drawer().locator('[data-action-id="addCommentLine"] button').click();
    await expect.poll(() => day.quotation.rows().count()).toBe(4);
    await day.quotation.edit(0, 'Discount', '10');
    await expect.poll(async () => Number((await day.quotation.cell(0, 'Discount').innerText()).replace(/[^\d,]/g, ''))).toBe(10);
    await day.shoot('day-11-quotation-lines');

    const rows = await lineRows();
    // Each line in the order it was added, the dragged one last of the articles, the comment after it.
    expect(rows.map((r) => r.reference)).toEqual(['ART000002', 'ART000006', 'ART000004', '—']);
    // Every article came with its cost: none at 0, none making a 100 % margin.
    for (const row of rows.slice(0, 3)) expect(row.cost).toBeGreaterThan(0);
    for (const row of rows) expect(row.amount).toBe(cents(row.net * row.quantity));
    const ht = cents(rows.reduce((s, r) => s + r.amount, 0));
    const cost = cents(rows.reduce((s, r) => s + r.cost * r.quantity, 0));
    // 20 % VAT on the three articles, chosen in each line's editor.
    for (const index of [0, 1, 2]) await day.quotation.setVat(index, '20');
    await expect.poll(async () => (await day.quotation.totals()).vat).toBe(cents(ht * 0.2));
    const totals = await day.quotation.totals();
    expect(totals.ht).toBe(ht);
    expect(totals.ttc).toBe(cents(ht + totals.vat));
    quotationTotals = totals;
    // The margin over the articles' costs, below the 100 % that lines without costs showed.
    const margin = ((ht - cost) / cost) * 100;
    expect(margin).toBeGreaterThan(0);
    expect(margin).toBeLessThan(100);

    await day.save();
    // Saved: no refusal, the number in the tab, no pending line left.
    await expect.poll(() => page.getByText('Sauvegarde impossible').count()).toBe(0);
    await page.waitForTimeout(1000);
    expect(await page.getByText('Sauvegarde impossible').count()).toBe(0);
    expect(await day.quotation.rows().count()).toBe(4);
    // Numbered by the server on its save: the sheet's tab shows the number.
    await expect.poll(() => page.locator('[data-tab-id]', { hasText: /^D2026\d+$/ }).count()).toBeGreaterThan(0);
    quotationNumber = (await page.locator('[data-tab-id]', { hasText: /^D2026\d+$/ }).first().innerText()).trim();
    await day.shoot('day-12-quotation-saved');
    expect(pageErrors).toEqual([]);
  });

  it('"Facturer" makes the invoice of the quotation with its totals at once, and a fresh session reads the same', async () => {
    expect(quotationTotals).toBeDefined();
    await day.invoiceQuotation();
    await day.shoot('day-20-invoiced');
    await day.openInvoiceOf(quotationNumber);
    const shown = await day.invoiceTotals();
    await day.shoot('day-21-invoice');
    expect({ ht: shown.ht, vat: shown.vat, ttc: shown.ttc }).toEqual(quotationTotals);
    // Numbered by the server as it is made.
    invoiceNumber = await day.field('N° facture').locator('input').inputValue();
    expect(invoiceNumber).toMatch(/^F2026\d+$/);
    // Nothing paid yet: the whole amount is due, so a receipt can be made.
    expect(shown.due).toBe(quotationTotals!.ttc);
    // Read in a session of its own, as the server made it.
    const { fresh, other } = await freshSession();
    try {
      await other.openInvoiceOf(quotationNumber);
      const read = await other.invoiceTotals();
      await other.shoot('day-22-invoice-fresh-session');
      expect(read).toEqual(shown);
    } finally {
      await fresh.close();
    }
  });
  it('a partial receipt leaves the right remaining amount and moves the client\'s balance', async () => {
    await day.openInvoiceOf(quotationNumber);
    const before = await day.invoiceTotals();
    const balanceBefore = await day.balance();
    // Half of what is due, in whole euros: the rest is left to pay.
    const partial = Math.floor(before.due / 2);
    expect(partial).toBeGreaterThan(0);
    // The whole amount due is dispatched onto the invoice at first: only the part is.
    await day.receiptOnInvoice(partial, { share: partial });
    await day.shoot('day-31b-receipt-dispatch');
    await day.shoot('day-31-receipt-filled');
    await day.save();
    await page.waitForTimeout(1500);
    await day.shoot('day-32-receipt-saved');
    await day.openInvoiceOf(quotationNumber);
    await expect.poll(async () => (await day.invoiceTotals()).paid).toBe(partial);
    const after = await day.invoiceTotals();
    expect(after.due).toBe(cents(before.due - partial));
    expect(await day.balance()).toBe(cents(balanceBefore + partial));
    await day.shoot('day-33-invoice-paid-in-part');
  });
  it('the invoice\'s preview holds the client\'s name and address', async () => {
    await day.openInvoiceOf(quotationNumber);
    await page.getByRole('button', { name: 'Aperçu live facture' }).first().click();
    const preview = page.locator('.preview-page').first();
    await preview.waitFor();
    await expect.poll(() => preview.innerText()).toContain('Dubois');
    const text = (await preview.innerText()).replace(/\s+/g, ' ');
    expect(text).toContain('78 avenue de la Gare');
    expect(text).toContain('69100 Villeurbanne');
    await day.shoot('day-40-invoice-preview');
  });

  it('the VAT report over the month\'s invoices lists the invoice: with it, its rate\'s row grows by its amounts', async () => {
    await day.openModule('Factures');
    const list = day.list();
    await list.locator('td[data-item-id]').first().waitFor();
    const idsOf = (cells: import('playwright-core').Locator) => cells.evaluateAll((els) => [...new Set(els.map((e) => e.getAttribute('data-item-id')!))]);
    const month = await idsOf(list.locator('td[data-field="Date"]', { hasText: /\/01\/2026$/ }));
    const [mine] = await idsOf(list.locator('td[data-field="QuotationId"]', { hasText: quotationNumber }));
    expect(month).toContain(mine);
    /** The "T.V.A. Factures" report of the selected invoices: its count and its rows by rate. */
    const vatReport = async (ids: string[]) => {
      await day.openModule('Factures');
      await list.locator(`td[data-item-id="${ids[0]}"]`).first().click();
      for (const id of ids.slice(1)) await list.locator(`td[data-item-id="${id}"]`).first().click({ modifiers: ['Control'] });
      await list.locator('[data-action-id=preview] button').first().click();
      const chooser = page.getByTestId('selection-print-chooser');
      await chooser.getByText(`${ids.length} éléments sélectionnés`, { exact: false }).waitFor();
      await chooser.getByRole('button', { name: 'T.V.A. Factures', exact: true }).click();
      const report = page.locator('.preview-pages-wrapper');
      await report.locator('.report-header .subtitle').getByText(`${ids.length} factures`, { exact: true }).waitFor();
      const rows: Record<string, { ht: number; vat: number }> = {};
      for (const line of (await report.innerText()).split('\n')) {
        const m = /^(TVA [\d,]+ %)\t(.+€)\t(.+€)$/.exec(line.trim());
        if (m) rows[m[1]!] = { ht: euros(m[2]!), vat: euros(m[3]!) };
      }
      return rows;
    };
    const without = await vatReport(month.filter((id) => id !== mine));
    const withIt = await vatReport(month);
    await day.shoot('day-50-vat-report');
    const rate = withIt['TVA 20 %']!;
    const before = without['TVA 20 %'] ?? { ht: 0, vat: 0 };
    expect(cents(rate.ht - before.ht)).toBe(quotationTotals!.ht);
    expect(cents(rate.vat - before.vat)).toBe(quotationTotals!.vat);
  });
});
