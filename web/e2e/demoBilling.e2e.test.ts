// The demo company's VAT and billed work in Debian's Chromium against the devserver's small
// demo: its settings carry the French rates; a line added from the library comes with its
// client's VAT (the normal rate for a professional, the intermediate one for a private client's
// home), and the quotation totals it; a breakdown appointment bills the labour and parts added
// to it, with their VAT; a new invoice is made out to its client's name and address; a client's
// "CA client" is what it was invoiced, and follows a new invoice. With VORLANE_SCREENS_DIR set,
// screenshots go there. Build the native devserver first.
import path from 'node:path';
import type { Locator, Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { uid } from './support/salesPiecesCalls';
import { type ScreensWindow, type ScreensWorkspace } from './support/screensWorkspace';
import { modalDialog, withSheetWorkspace } from './support/sheetWorkspace';

type Rec = Record<string, unknown>;
type SalesHarness = {
  fetch(endpoint: string, pageSize: number): Promise<Rec[]>;
  load(endpoint: string, ids: string[]): Promise<unknown>;
  lines(quotationId: string): Rec[];
};
type W = ScreensWindow & { salesPieces: SalesHarness };

const shots = process.env.VORLANE_SCREENS_DIR;
let workspace: ScreensWorkspace;
let page: Page;
let quotations: Rec[];
let vatRates: Map<string, number>;

withSheetWorkspace({ harness: 'salesPieces' }, modalDialog, async (opened) => {
  workspace = opened;
  page = opened.page;
  quotations = await fetchAll('quotation', 50);
  vatRates = new Map((await fetchAll('vat', 20)).map((v) => [String(v.Id), Number(v.Vat1)]));
});

const fetchAll = (endpoint: string, size: number) => page.evaluate(([e, n]) => (globalThis as W).salesPieces.fetch(e as string, n as number), [endpoint, size] as const);
const record = (endpoint: string, id: string) => page.evaluate(([e, i]) => (globalThis as W).screens.record(e as string, i as string), [endpoint, id] as const);
const cents = (x: number) => Math.round(x * 100) / 100;
const rateOf = (line: Rec | null | undefined) => vatRates.get(String(line?.VatId ?? '')) ?? 0;
/** A demo quotation by its number: its client at its site and its agency. */
const demoQuotation = (number: string) => quotations.find((q) => q.QuotationNumber === number)!;

async function openSheet(endpoint: string, id: string): Promise<Locator> {
  await page.evaluate(([e, i]) => (globalThis as W).screens.openSheet(e as string, i as string), [endpoint, id] as const);
  const sheet = page.locator(`[data-entity-sheet="${endpoint}-${id}"]`);
  await sheet.waitFor();
  return sheet;
}
/** The article of that reference added with the "+" of its card in the drawer's library. */
async function addFromLibrary(drawer: Locator, reference: string): Promise<void> {
  const library = drawer.locator('[data-library="article"]');
  await library.locator('[data-library-search]').fill(reference);
  await library.locator('[data-library-card]').filter({ hasText: reference }).locator('[data-card-add]').click();
}

describe('the demo company\'s VAT', () => {
  it('holds the French rates in its settings: 20 % normal, 10 % intermediate, 5,5 % and 2,1 %', async () => {
    const settings = new Map((await fetchAll('parameter', 1000)).map((p) => [String(p.Name), String(p.Value)]));
    expect(['vatRate', 'vatRateN', 'vatRateR', 'vat1', 'vat2', 'vatRate3', 'vatRate4'].map((k) => settings.get(k))).toEqual([
      '20', '20', '10', '20', '10', '5.5', '2.1',
    ]);
    expect([...vatRates.values()].sort((a, b) => a - b)).toEqual([2.1, 5.5, 10, 20]);
    // A new supplier takes the normal rate.
    const supplier = await page.evaluate(() => (globalThis as W).screens.createLocal('articleSupplier', { Name: 'Fournisseur neuf' }));
    expect(rateOf(await record('articleSupplier', supplier))).toBe(20);
  });

  it.each([
    ['a professional client', 'D2026002', 20],
    ['a private client, at the intermediate rate of works in a home', 'D2026000', 10],
  ])('a library line of a quotation for %s comes with its VAT, and the quotation totals it', async (_who, number, rate) => {
    const model = demoQuotation(number);
    const q = await workspace.create('quotation', { SiteClientId: model.SiteClientId, AgencyId: model.AgencyId, QuotationNumber: `D${uid()}`, Date: '2026-01-15T00:00:00' });
    await page.evaluate((i) => (globalThis as W).salesPieces.load('quotation', [i]), q);
    const sheet = await openSheet('quotation', q);
    await sheet.locator('[data-quotation-drawer-handle] [data-drawer-toggle]').click();
    await addFromLibrary(sheet.locator('[data-quotation-lines-drawer]'), 'ART000002');
    const lines = () => page.evaluate((i) => (globalThis as W).salesPieces.lines(i), q);
    await expect.poll(async () => (await lines()).length).toBe(1);
    const [line] = await lines();
    expect(rateOf(line)).toBe(rate);
    const amount = Number(line!.Amount);
    expect(amount).toBeGreaterThan(0);
    await expect.poll(async () => Number((await record('quotation', q))?.TotalVatAmount)).toBe(cents((amount * rate) / 100));
    expect(Number((await record('quotation', q))?.TotalAmountIncludingTax)).toBe(cents(amount + (amount * rate) / 100));
    if (shots) await page.screenshot({ path: path.join(shots, `demo-vat-quotation-${rate}.png`) });
  });
});

describe('the billed work', () => {
  it('a breakdown appointment bills the parts and the labour added to it, with their VAT, in its totals', async () => {
    const types = await fetchAll('interventionType', 20);
    const breakdown = types.find((t) => t.Label === 'Dépannage')!;
    expect([breakdown.InvoicePiece, breakdown.InvoiceLabour]).toEqual([true, true]);
    expect(types.find((t) => t.Label === 'Installation')).toMatchObject({ InvoicePiece: true, InvoiceLabour: true });
    const [slot] = await fetchAll('timeSlot', 5);
    const model = demoQuotation('D2026002');
    const id = await workspace.create('appointment', {
      SiteClientId: model.SiteClientId, AgencyId: model.AgencyId, InterventionTypeId: breakdown.Id, TimeSlotId: slot!.Id,
      AppointmentNumber: `P${uid()}`, StartDatetime: '2026-03-04T08:00:00', EndDatetime: '2026-03-04T10:00:00',
    });
    const sheet = await openSheet('appointment', id);
    await sheet.locator('[data-appointment-drawer-handle] [data-drawer-toggle]').click();
    const drawer = sheet.locator('[data-lines-drawer="appointment"]');
    // A safety group, then the technician's hour (every tenth demo article is labour).
    await addFromLibrary(drawer, 'ART000002');
    await expect.poll(() => page.evaluate((a) => (globalThis as W).screens.rows('appointmentLine', 'AppointmentId', a), id)).toBe(1);
    await addFromLibrary(drawer, 'ART000001');
    await expect.poll(() => page.evaluate((a) => (globalThis as W).screens.rows('appointmentLine', 'AppointmentId', a), id)).toBe(2);
    const lines = await page.evaluate(
      (a) => (globalThis as W).screens.ids('appointmentLine').map((l) => (globalThis as W).screens.record('appointmentLine', l)!).filter((l) => l.AppointmentId === a),
      id,
    );
    expect(lines.map((l) => [l.Type, l.Invoice, rateOf(l)]).sort()).toEqual([['M', true, 20], ['P', true, 20]]);
    const ht = cents(lines.reduce((s, l) => s + Number(l.TotalAmount), 0));
    expect(ht).toBeGreaterThan(0);
    await expect.poll(async () => Number((await record('appointment', id))?.TotalAmountWithoutTax)).toBe(ht);
    const appointment = (await record('appointment', id))!;
    expect([Number(appointment.Vat), Number(appointment.TotalAmountIncludingTax)]).toEqual([cents(ht * 0.2), cents(ht * 1.2)]);
    if (shots) await page.screenshot({ path: path.join(shots, 'demo-breakdown-appointment.png') });
  });

  it('a new invoice is made out to its client\'s name and address as soon as the client is chosen', async () => {
    const model = demoQuotation('D2026002');
    const id = await page.evaluate(([a]) => (globalThis as W).screens.createLocal('invoice', { AgencyId: a }), [String(model.AgencyId)] as const);
    await page.evaluate(([i, s]) => (globalThis as W).screens.update('invoice', i as string, { SiteClientId: s }), [id, String(model.SiteClientId)] as const);
    const invoice = (await record('invoice', id))!;
    expect(invoice.Name).toBe('Cabinet Dentaire Rivière');
    expect(typeof invoice.AddressId === 'string' && invoice.AddressId !== '').toBe(true);
    const sheet = await openSheet('invoice', id);
    await expect.poll(() => sheet.locator('[data-field="Name"] input').first().inputValue()).toBe('Cabinet Dentaire Rivière');
    if (shots) await page.screenshot({ path: path.join(shots, 'demo-new-invoice.png') });
  });

  it('a client\'s "CA client" is what it was invoiced, and grows with a new invoice', async () => {
    const clients = await fetchAll('client', 100);
    const client = clients.find((c) => c.Reference === 'C00003')!;
    // Its two demo invoices, 2 833,54 € before tax, and no receipt of it needed.
    expect(Number(client.ClientTurnover)).toBe(2833.54);
    const link = (await fetchAll('siteClient', 200)).find((l) => l.ClientId === client.Id)!;
    await workspace.create('invoice', {
      SiteClientId: link.Id, AgencyId: client.AgencyId, InvoiceNumber: `F${uid()}`, Date: '2026-02-02', Name: 'Facture test',
      TotalAmountWithoutTax: 100, TotalVatAmount: 20, TotalAmountIncludingTax: 120, PaidAmount: 0, NetToPay: 120,
    });
    const after = (await fetchAll('client', 100)).find((c) => c.Id === client.Id)!;
    expect(Number(after.ClientTurnover)).toBe(2933.54);
    const sheet = await openSheet('client', String(client.Id));
    await expect.poll(() => sheet.locator('[data-sheet-banner]').first().innerText()).toContain('CA client : 2\u202f933,54\u00a0€');
    if (shots) await page.screenshot({ path: path.join(shots, 'demo-client-turnover.png') });
  });
});

describe('the company of a new document', () => {
  // claire.martin works for both agencies: the company of a document for a client is hers to
  // choose. One chosen that the client belongs to stays; another is emptied, and says why.
  it.each([
    ['quotation', 'SiteClientId'],
    ['appointment', 'SiteClientId'],
  ])('a new %s keeps the company its client belongs to, and empties another one with the reason', async (endpoint, clientField) => {
    const model = demoQuotation('D2026002');
    const agencies = (await fetchAll('agency', 10)).map((a) => String(a.Id));
    const other = agencies.find((a) => a !== model.AgencyId)!;
    const chooseClient = (agency: string) =>
      page.evaluate(
        ([e, a, f, v]) => {
          const s = (globalThis as W).screens;
          const id = s.createLocal(e as string, { AgencyId: a });
          s.update(e as string, id, { [f as string]: v });
          return id;
        },
        [endpoint, agency, clientField, String(model.SiteClientId)] as const,
      );
    const kept = await chooseClient(String(model.AgencyId));
    expect((await record(endpoint, kept))?.AgencyId).toBe(model.AgencyId);
    const emptied = await chooseClient(other);
    expect((await record(endpoint, emptied))?.AgencyId ?? null).toBeNull();
    const sheet = await openSheet(endpoint, emptied);
    const reason = 'Société à choisir : vous travaillez pour plusieurs sociétés';
    await expect.poll(() => sheet.locator('[data-field="AgencyId"]').first().innerText()).toContain(reason);
    // Cut in a narrow field, the reason is whole on hover.
    expect(await sheet.locator('[data-agency-to-choose]').first().getAttribute('title')).toBe(reason);
    if (shots) await page.screenshot({ path: path.join(shots, `demo-company-to-choose-${endpoint}.png`) });
  });
});

