// The delivery note, payment receipt and bank deposit sheets in Debian's Chromium against the
// devserver, on the billing harness page: delivery notes invoiced through the server, the
// receipt's dispatch commands and its refund, and a cheque deposit's candidates, selection and
// save; the delivery note's lines on their catalogue. The request log is read for what reached
// the server. With VORLANE_SCREENS_DIR set, screenshots of a dispatch tab and of the line table
// go there. Build the native devserver first.
import path from 'node:path';
import type { Locator, Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { salesPiecesCalls, uid } from './support/salesPiecesCalls';
import { type ScreensWindow, type ScreensWorkspace } from './support/screensWorkspace';
import { modalDialog, withSheetWorkspace } from './support/sheetWorkspace';
import { columnHeader, tableColumnKeys } from './support/tableColumns';

type Rec = Record<string, unknown>;
type Pieces = {
  fetch(endpoint: string, pageSize: number): Promise<Rec[]>;
  load(endpoint: string, ids: string[]): Promise<unknown>;
  save(endpoint: string, id: string): Promise<unknown>;
  setParameter(key: string, value: unknown, type?: string): void;
};
type Screens = ScreensWindow['screens'] & { createLocal(endpoint: string, values: Rec): string };
type W = typeof globalThis & { salesPieces: Pieces; screens: Screens; billing: { runListAction(e: string, a: string, r: Rec[]): Promise<boolean> } };

const shots = process.env.VORLANE_SCREENS_DIR;
let workspace: ScreensWorkspace;
let page: Page;
let note: Rec;
let invoiceModel: Rec;
let vat: unknown;

withSheetWorkspace({ harness: 'billing' }, modalDialog, async (opened) => {
  workspace = opened;
  page = opened.page;
  note = (await page.evaluate(() => (globalThis as W).salesPieces.fetch('deliveryNote', 5)))[0]!;
  invoiceModel = (await page.evaluate(() => (globalThis as W).salesPieces.fetch('invoice', 5))).find((i) => i.SiteClientId && i.PayingClientId)!;
  vat = (await page.evaluate(() => (globalThis as W).salesPieces.fetch('vat', 50))).find((v) => v.Vat1 === 20)!.Id;
});

const { local, record, update, setParameter } = salesPiecesCalls(() => page);
const load = (endpoint: string, ids: string[]) => page.evaluate(([e, i]) => (globalThis as W).salesPieces.load(e as string, i as string[]), [endpoint, ids] as const);
const rowsOf = (endpoint: string, field: string, value: string) =>
  page.evaluate(
    ([e, f, v]) => (globalThis as W).screens.ids(e as string).map((i) => (globalThis as W).screens.record(e as string, i)!).filter((r) => r[f as string] === v),
    [endpoint, field, value] as const,
  );
async function openSheet(endpoint: string, id: string): Promise<Locator> {
  await page.evaluate(([e, i]) => (globalThis as W).screens.openSheet(e as string, i as string), [endpoint, id] as const);
  const sheet = page.locator(`[data-entity-sheet="${endpoint}-${id}"]`);
  await sheet.waitFor();
  return sheet;
}
/** The message box on top: its text; answered with its last button (OK or the confirmation) or its first. */
async function dialog(answer: 'confirm' | 'cancel' = 'confirm'): Promise<string> {
  const box = page.locator('[role=dialog]:has([data-dialog-message])').last();
  await box.waitFor();
  const element = (await box.elementHandle())!;
  const message = (await box.locator('[data-dialog-message]').textContent()) ?? '';
  const buttons = box.locator('button:not([aria-label])');
  await (answer === 'confirm' ? buttons.last() : buttons.first()).click();
  await element.waitForElementState('hidden');
  return message;
}
const posts = async (pattern: RegExp) => (await workspace.requestLog()).filter((r) => r.method === 'POST' && pattern.test(r.path));
const action = (sheet: Locator, id: string) => sheet.locator('[data-sheet-actions]').first().locator(`[data-sheet-action="${id}"]`);

describe('delivery notes', () => {
  it('three chosen, one invoiced and one pending: "1 bon(s) de livraison seront facturés.", one id posted, "1 facture(s) créée(s)."', async () => {
    const base = { Name: 'Livraison', SiteClientId: note.SiteClientId, AgencyId: note.AgencyId, Date: '2019-02-02T00:00:00', TotalAmountExcludingTax: 100, TotalAmountVat: 20, TotalAmountIncludingTax: 120 };
    const open = await workspace.create('deliveryNote', { ...base, DeliveryNoteNumber: `BL${uid()}`, InvoicingPending: false });
    const invoiced = await workspace.create('deliveryNote', { ...base, DeliveryNoteNumber: `BL${uid()}`, InvoiceId: invoiceModel.Id });
    const pending = await workspace.create('deliveryNote', { ...base, DeliveryNoteNumber: `BL${uid()}`, InvoicingPending: true });
    await workspace.create('deliveryNoteLine', { DeliveryNoteId: open, Type: 'P', Label: 'Vanne', Quantity: 1, UnitNetPrice: 100, TotalAmount: 100, Position: 'a0', Level: 0 });
    await load('deliveryNote', [open, invoiced, pending]);
    const records = await Promise.all([open, invoiced, pending].map((id) => record('deliveryNote', id)));
    await workspace.clearRequestLog();
    await page.evaluate((r) => void (globalThis as W).billing.runListAction('deliveryNote', 'invoice', r as Rec[]), records);
    const box = page.locator('[data-invoice-notes-dialog]');
    await box.waitFor();
    expect(await box.locator('[data-invoice-notes-count]').textContent()).toBe('1 bon(s) de livraison seront facturés.');
    await box.locator('[data-invoice-notes-confirm]').click();
    expect(await dialog()).toBe('1 facture(s) créée(s).');
    const sent = await posts(/invoice\/generate-from-delivery-notes$/);
    expect(sent).toHaveLength(1);
    expect(JSON.parse(sent[0]!.body ?? '{}').deliveryNoteIds).toEqual([open]);
    // The server tied the note to its invoice, with the note's lines.
    const [server] = await page.evaluate((i) => (globalThis as W).salesPieces.fetch('deliveryNote', 500).then((all) => all.filter((n) => n.Id === i)), open);
    expect(typeof server!.InvoiceId).toBe('string');
    const lines = await page.evaluate((i) => (globalThis as W).salesPieces.fetch('invoiceLine', 5000).then((all) => all.filter((l) => l.InvoiceId === i)), server!.InvoiceId as string);
    expect(lines.map((l) => [l.Label, l.TotalAmount])).toEqual([['Vanne', 100]]);
  });

  it('a selection with no invoiceable note does nothing; a note of total 0 has "Facturer" disabled with its reason', async () => {
    await workspace.clearRequestLog();
    const zero = await workspace.create('deliveryNote', { Name: 'Livraison', SiteClientId: note.SiteClientId, AgencyId: note.AgencyId, DeliveryNoteNumber: `BL${uid()}`, TotalAmountIncludingTax: 0 });
    await load('deliveryNote', [zero]);
    expect(await page.evaluate((r) => (globalThis as W).billing.runListAction('deliveryNote', 'invoice', [r as Rec]), await record('deliveryNote', zero))).toBe(true);
    expect(await page.locator('[data-invoice-notes-dialog]').count()).toBe(0);
    expect(await posts(/generate-from-delivery-notes/)).toEqual([]);
    const sheet = await openSheet('deliveryNote', zero);
    const slot = action(sheet, 'invoice');
    await slot.waitFor();
    expect(await slot.locator('button').isDisabled()).toBe(true);
    expect(await slot.getAttribute('title')).toBe('Bon de livraison non facturable : en attente, montant nul, ou déjà facturé');
  });

  it('the lines sit on the delivery-note-line catalogue\'s view; once invoiced every cell is read-only', async () => {
    const id = await workspace.create('deliveryNote', { Name: 'Livraison', SiteClientId: note.SiteClientId, AgencyId: note.AgencyId, DeliveryNoteNumber: `BL${uid()}`, TotalAmountExcludingTax: 40, TotalAmountIncludingTax: 48 });
    const line = await workspace.create('deliveryNoteLine', { DeliveryNoteId: id, Type: 'P', Label: 'Vanne', Quantity: 1, UnitSalePrice: 40, UnitNetPrice: 40, TotalAmount: 40, VatId: vat, Position: 'a0', Level: 0 });
    await load('deliveryNote', [id]);
    const setConfig = (value: string) => page.evaluate((v) => (globalThis as W & { salesPieces: { setConfig(k: string, v: unknown): void } }).salesPieces.setConfig('tableShowLocksMode', v), value);
    await setConfig('forceOn');
    try {
      const sheet = await openSheet('deliveryNote', id);
      await sheet.locator('[data-note-drawer-handle] [data-drawer-toggle]').click();
      const drawer = sheet.locator('[data-lines-drawer="deliveryNote"]');
      const cell = (field: string) => drawer.locator(`td[data-item-id="${line}"][data-field="${field}"]`).first();
      await cell('Label').waitFor();
      expect(await tableColumnKeys(drawer)).toEqual([
        'Position', 'ArticleId', 'Label', 'Quantity', 'UnitSalePrice', 'Discount', 'UnitNetPrice', 'TotalAmount', 'VatId',
      ]);
      expect(await drawer.locator('button[title="Configurer les colonnes"]').count()).toBe(1);
      // The spreadsheet import is announced, never offered.
      const importLines = drawer.locator('[data-table-actions] > [data-action-id="importLines"]');
      await importLines.waitFor();
      expect(await importLines.locator('button').isDisabled()).toBe(true);
      expect(await importLines.locator('[title]').first().getAttribute('title')).toBe('Importer des lignes depuis un classeur (à venir)');
      // A quantity typed in the bar goes through the delivery note line's rules.
      await drawer.locator('[data-mode-button="cells"]').click();
      await cell('Quantity').click();
      const bar = drawer.locator('[data-editor-area] [data-bar-input]');
      await bar.fill('2');
      await bar.press('Enter');
      await expect.poll(async () => { const r = (await record('deliveryNoteLine', line))!; return [r.Quantity, r.TotalAmount]; }).toEqual([2, 80]);
      if (shots) await page.screenshot({ path: path.join(shots, 'delivery-note-line-table.png') });
      // Invoiced, the note is frozen and so are its lines.
      await update('deliveryNote', id, { InvoiceId: invoiceModel.Id });
      await expect.poll(() => drawer.getAttribute('data-read-only')).toBe('true');
      for (const field of ['Label', 'Quantity', 'UnitSalePrice', 'VatId']) {
        await columnHeader(drawer, field);
        await expect.poll(async () => `${field}: ${await cell(field).getAttribute('data-readonly')}`).toBe(`${field}: true`);
      }
    } finally {
      await setConfig('fromView');
    }
  });

  it('the depot shows with two depots in the store and hides with one', async () => {
    const depots = await page.evaluate(() => (globalThis as W).salesPieces.fetch('depot', 50));
    await load('depot', depots.map((d) => String(d.Id)));
    expect(depots.length).toBeGreaterThan(1);
    const id = await local('deliveryNote', { Name: 'Livraison', SiteClientId: note.SiteClientId });
    const sheet = await openSheet('deliveryNote', id);
    await sheet.locator('[data-note-info] [data-field="DepotId"]').waitFor();
    await page.evaluate((ids) => (globalThis as W).screens.forget('depot', ids), depots.slice(1).map((d) => String(d.Id)));
    await expect.poll(() => sheet.locator('[data-note-info] [data-field="DepotId"]').count()).toBe(0);
  });
});

/** A saved invoice of the demo payer, loaded in the page. */
async function invoiceOf(clientId: string, values: Rec): Promise<string> {
  const id = await workspace.create('invoice', {
    SiteClientId: invoiceModel.SiteClientId, PayingClientId: clientId, AgencyId: invoiceModel.AgencyId, InvoiceNumber: `F${uid()}`, Date: '2026-01-15T00:00:00', ...values,
  });
  await load('invoice', [id]);
  return id;
}
async function dispatchTab(receiptId: string): Promise<Locator> {
  const sheet = await openSheet('paymentReceipt', receiptId);
  await sheet.getByRole('tab', { name: 'Répartition' }).click();
  await sheet.locator('[data-receipt-dispatch]').waitFor();
  return sheet;
}
async function cardOf(sheet: Locator, invoiceId: string, number: string): Promise<Locator> {
  await sheet.locator('[data-invoice-search]').fill(number);
  const card = sheet.locator(`[data-invoice-card="${invoiceId}"]`);
  await card.waitFor();
  return card;
}
const amounts = async (id: string) => {
  const r = (await record('paymentReceipt', id))!;
  return [r.Amount, r.DispatchedAmount, r.RemainingAmount];
};

describe('a link to a reference table', () => {
  it('opens the parameter page on that table in a window where the page was never opened', async () => {
    expect(await page.evaluate(() => (globalThis as W).screens.tabs().map((t) => t.id))).not.toContain('parameters');
    const receipt = await local('paymentReceipt', { VatId: vat, Type: 'C', Amount: 0, DispatchedAmount: 0, RemainingAmount: 0 });
    const sheet = await openSheet('paymentReceipt', receipt);
    // Ctrl and a double click on a choice field open the list of its entity; the VAT rates have
    // none of their own but a reference table of the parameter page.
    await sheet.getByRole('combobox', { name: 'TVA', exact: true }).dblclick({ modifiers: ['Control'] });
    await expect.poll(() => page.evaluate(() => (globalThis as W).screens.activeTabId())).toBe('parameters');
    const switcher = page.locator('[data-testid=parameter-page] [data-testid=table-switcher]');
    await switcher.waitFor({ timeout: 60_000 });
    await expect.poll(() => switcher.locator('[data-combobox]').first().innerText()).toContain('TVA');
    // Its rows are the VAT rates loaded (the table has no filter: it lists them all).
    const rates = await page.evaluate(() => (globalThis as W).screens.ids('vat').length);
    expect(rates).toBeGreaterThan(0);
    await expect.poll(() => switcher.locator('tbody tr[data-index]').count(), { timeout: 30_000 }).toBe(rates);
    if (shots) await page.screenshot({ path: path.join(shots, 'reference-table-link.png') });
  });
});

describe('the payment receipt', () => {
  it('a new receipt at 0 dispatching 100 onto 250 to pay becomes 250 / 100 / 150, the invoice paid 100 more', async () => {
    const client = String(invoiceModel.PayingClientId);
    const invoice = await invoiceOf(client, { TotalAmountIncludingTax: 250, PaidAmount: 0, NetToPay: 250 });
    const receipt = await local('paymentReceipt', { AgencyId: invoiceModel.AgencyId, VatId: vat, ClientId: client, Type: 'C', Amount: 0, DispatchedAmount: 0, RemainingAmount: 0 });
    const sheet = await dispatchTab(receipt);
    const card = await cardOf(sheet, invoice, String((await record('invoice', invoice))!.InvoiceNumber));
    const input = card.locator('[data-dispatch-amount] input');
    expect(await input.inputValue()).toMatch(/^0([,.]00)?$/);
    await input.fill('100');
    await input.blur();
    await card.locator('[data-dispatch-action]').click();
    await expect.poll(() => amounts(receipt)).toEqual([250, 100, 150]);
    expect((await record('invoice', invoice))!.PaidAmount).toBe(100);
    await sheet.locator('[data-detail-card]').first().waitFor();
    expect(await sheet.locator('[data-detail-card]').first().textContent()).toContain('non enregistré');
    if (shots) await page.screenshot({ path: path.join(shots, 'payment-receipt-dispatch.png') });
  });

  it('dispatches a receipt onto an appointment of its client, and another onto a quotation\'s deposit', async () => {
    const siteClient = String(invoiceModel.SiteClientId);
    await load('siteClient', [siteClient]);
    const client = String((await record('siteClient', siteClient))!.ClientId);
    const agency = invoiceModel.AgencyId;
    const first = async (endpoint: string) => String((await page.evaluate((e) => (globalThis as W).salesPieces.fetch(e, 1), endpoint))[0]!.Id);
    const appointment = await workspace.create('appointment', {
      SiteClientId: siteClient, AgencyId: agency, AppointmentNumber: `R${uid()}`, TotalAmountIncludingTax: 80, StartDatetime: '2026-01-20T09:00:00',
      InterventionTypeId: await first('interventionType'), TimeSlotId: await first('timeSlot'),
    });
    const quotation = await workspace.create('quotation', { SiteClientId: siteClient, AgencyId: agency, QuotationNumber: `D${uid()}`, TotalAmountIncludingTax: 1000, RequestedDeposit: 300, Deposit: 0, Date: '2026-01-10T00:00:00' });

    // The appointment's amount is what the rule dispatches when none is typed: 80 of 500.
    const onAppointment = await local('paymentReceipt', { AgencyId: agency, VatId: vat, ClientId: client, Type: 'C', Amount: 500, DispatchedAmount: 0, RemainingAmount: 500 });
    let sheet = await dispatchTab(onAppointment);
    const appointmentCard = sheet.locator(`[data-document-card="appointment/${appointment}"]`);
    await appointmentCard.waitFor({ timeout: 30_000 });
    await appointmentCard.locator('[data-document-dispatch]').click();
    await expect.poll(() => amounts(onAppointment)).toEqual([500, 80, 420]);
    expect((await rowsOf('paymentReceiptDetail', 'PaymentReceiptId', onAppointment)).map((d) => [d.AppointmentId, d.Amount, d.Gap])).toEqual([[appointment, 80, '']]);
    const number = String((await record('appointment', appointment))!.AppointmentNumber);
    await expect.poll(() => sheet.locator('[data-detail-card]').first().textContent()).toContain(number);
    if (shots) await page.screenshot({ path: path.join(shots, 'payment-receipt-appointment.png') });

    // A deposit receipt: the whole receipt goes to the quotation's deposit.
    const second = await local('paymentReceipt', { AgencyId: agency, VatId: vat, ClientId: client, Type: 'C', Amount: 300, DispatchedAmount: 0, RemainingAmount: 300 });
    sheet = await dispatchTab(second);
    const quotationCard = sheet.locator(`[data-document-card="quotation/${quotation}"]`);
    await quotationCard.waitFor({ timeout: 30_000 });
    expect(await quotationCard.locator('[data-document-figure=RequestedDeposit]').textContent()).toMatch(/300/);
    await quotationCard.locator('[data-document-dispatch]').click();
    await expect.poll(() => amounts(second)).toEqual([300, 300, 0]);
    expect((await rowsOf('paymentReceiptDetail', 'PaymentReceiptId', second)).map((d) => [d.QuotationId, d.Amount])).toEqual([[quotation, 300]]);
    if (shots) await page.screenshot({ path: path.join(shots, 'payment-receipt-quotation.png') });
  });

  it('an adjustment with -50 left on an invoice paid 100 defaults to -50; a charge leaves the dispatched amount', async () => {
    // A client without invoices of the demo, so that the adjustment's page holds only these.
    const used = new Set((await page.evaluate(() => (globalThis as W).salesPieces.fetch('invoice', 5000))).map((i) => i.PayingClientId));
    const client = String((await page.evaluate(() => (globalThis as W).salesPieces.fetch('client', 200))).find((c) => !used.has(c.Id))!.Id);
    const paid = await invoiceOf(client, { TotalAmountIncludingTax: 100, PaidAmount: 100, NetToPay: 0 });
    const due = await invoiceOf(client, { TotalAmountIncludingTax: 80, PaidAmount: 0, NetToPay: 80 });
    const receipt = await local('paymentReceipt', { VatId: vat, ClientId: client, Type: 'R', Amount: -50, DispatchedAmount: 0, RemainingAmount: -50 });
    await update('paymentReceipt', receipt, { AgencyId: (await record('invoice', paid))!.AgencyId });
    const sheet = await dispatchTab(receipt);
    const card = await cardOf(sheet, paid, String((await record('invoice', paid))!.InvoiceNumber));
    await expect.poll(() => card.locator('[data-dispatch-amount] input').inputValue()).toMatch(/^-50([,.]00)?$/);
    const other = await cardOf(sheet, due, String((await record('invoice', due))!.InvoiceNumber));
    const typed = other.locator('[data-dispatch-amount] input');
    await typed.fill('80');
    await typed.blur();
    await other.locator('[data-charge-action]').click();
    await expect.poll(async () => (await record('invoice', due))!.PaidAmount).toBe(80);
    expect(await amounts(receipt)).toEqual([-50, 0, -50]);
  });

  it('with receiptProductLimit 10 a remainder of 12.5 is refused with its message; with 0 the product gap takes it', async () => {
    const client = String(invoiceModel.PayingClientId);
    const receipt = await local('paymentReceipt', { AgencyId: invoiceModel.AgencyId, VatId: vat, ClientId: client, Type: 'C', Amount: 12.5, DispatchedAmount: 0, RemainingAmount: 12.5 });
    await setParameter('receiptProductLimit', '10', 'decimal');
    try {
      const sheet = await dispatchTab(receipt);
      const product = sheet.getByRole('button', { name: 'Solder en produit' });
      await product.click();
      expect(await dialog()).toBe('Le montant du produit ne peut pas dépasser 10.00.');
      expect(await amounts(receipt)).toEqual([12.5, 0, 12.5]);
      await setParameter('receiptProductLimit', '0', 'decimal');
      await product.click();
      await expect.poll(() => amounts(receipt)).toEqual([12.5, 12.5, 0]);
      expect(await sheet.locator('[data-detail-card]').first().textContent()).toContain('Écart produit');
    } finally {
      await setParameter('receiptProductLimit', '', 'decimal');
    }
  });

  it('undoing a saved dispatch of 100 asks first, then adds -100; refusing leaves it as it was', async () => {
    const client = String(invoiceModel.PayingClientId);
    const invoice = await invoiceOf(client, { TotalAmountIncludingTax: 300, PaidAmount: 100, NetToPay: 200 });
    const receipt = await workspace.create('paymentReceipt', { AgencyId: invoiceModel.AgencyId, VatId: vat, ClientId: client, Type: 'C', Amount: 100, DispatchedAmount: 100, RemainingAmount: 0, Date: '2026-01-20T00:00:00' });
    const detail = await workspace.create('paymentReceiptDetail', { PaymentReceiptId: receipt, InvoiceId: invoice, Amount: 100, Gap: '', DispatchingDate: '2026-01-20' });
    await load('paymentReceipt', [receipt]);
    const sheet = await dispatchTab(receipt);
    const card = sheet.locator(`[data-detail-card="${detail}"]`);
    await card.waitFor();
    await card.locator('[data-undo-action]').click();
    expect(await dialog('cancel')).toBe("Cette répartition est enregistrée : créer une répartition d'annulation (contre-passation) ?");
    expect((await rowsOf('paymentReceiptDetail', 'PaymentReceiptId', receipt)).map((d) => d.Amount)).toEqual([100]);
    await card.locator('[data-undo-action]').click();
    await dialog('confirm');
    await expect.poll(async () => (await rowsOf('paymentReceiptDetail', 'PaymentReceiptId', receipt)).map((d) => d.Amount).sort()).toEqual([-100, 100]);
    expect(await amounts(receipt)).toEqual([100, 0, 100]);
    expect((await record('invoice', invoice))!.PaidAmount).toBe(0);
  });

  it('a failed load of the client\'s contracts is logged, the card showing none and the sheet usable', async () => {
    const client = String(invoiceModel.PayingClientId);
    const receipt = await local('paymentReceipt', { AgencyId: invoiceModel.AgencyId, VatId: vat, ClientId: client, Type: 'C', Amount: 10, DispatchedAmount: 0, RemainingAmount: 10 });
    const errors: string[] = [];
    const listen = (m: { type(): string; text(): string }) => void (m.type() === 'error' && errors.push(m.text()));
    page.on('console', listen);
    await page.route('**/contract/fetch', (route) => route.fulfill({ status: 500, contentType: 'application/json', body: '{"Message":"panne"}' }));
    try {
      const sheet = await openSheet('paymentReceipt', receipt);
      await expect.poll(() => errors.some((e) => e.startsWith('[PaymentReceiptContracts] chargement des contrats échoué'))).toBe(true);
      expect(await sheet.locator('[data-contracts-card]').textContent()).toContain('Aucun contrat actif pour ce client.');
      expect(await sheet.locator('[data-receipt-information]').count()).toBe(1);
      // The store told the user of the failure, with the server's message.
      const boxes = page.locator('[role="dialog"][aria-modal="true"]');
      await boxes.first().waitFor();
      const shown = await boxes.allTextContents();
      expect(shown.length).toBeGreaterThan(0);
      for (const text of shown) expect(text).toContain('panne');
      for (let i = 0; i < shown.length; i++) await boxes.last().getByRole('button').last().click();
    } finally {
      await page.unroute('**/contract/fetch');
      page.off('console', listen);
    }
    expect(workspace.pageErrors).toEqual([]);
  });

  it('"Annuler l\'encaissement" and the contracts card\'s "Facturer les contrats" are shown, always disabled', async () => {
    const receipt = await local('paymentReceipt', { AgencyId: invoiceModel.AgencyId, VatId: vat, ClientId: String(invoiceModel.PayingClientId), Type: 'C', Amount: 10, DispatchedAmount: 0, RemainingAmount: 10 });
    const sheet = await openSheet('paymentReceipt', receipt);
    const cancel = action(sheet, 'cancelReceipt').locator('button');
    await cancel.waitFor();
    expect(await cancel.isDisabled()).toBe(true);
    const bill = sheet.getByRole('button', { name: 'Facturer les contrats' });
    await bill.waitFor();
    expect(await bill.isDisabled()).toBe(true);
  });

  it('a saved receipt\'s client card shows "Client verrouillé" and every block of the client, phone and mail included', async () => {
    const client = String(invoiceModel.PayingClientId);
    const receipt = await workspace.create('paymentReceipt', { AgencyId: invoiceModel.AgencyId, VatId: vat, ClientId: client, Type: 'C', Amount: 10, DispatchedAmount: 0, RemainingAmount: 10, Date: '2026-01-20T00:00:00' });
    await load('paymentReceipt', [receipt]);
    const sheet = await openSheet('paymentReceipt', receipt);
    const panel = sheet.locator('[data-client-info-panel]');
    await panel.getByText('Client verrouillé : encaissement enregistré ou déjà ventilé.').waitFor();
    await panel.getByText('Email', { exact: true }).waitFor();
    if (shots) await page.screenshot({ path: path.join(shots, 'receipt-client-locked.png') });
    // The client tab's blocks all lie inside the card as drawn: none cut off under its bottom.
    const cut = await panel.evaluate((root) => {
      const content = root.querySelector<HTMLElement>('[data-panel-content="client"]')!;
      const shown = content.parentElement!.getBoundingClientRect();
      return ['Adresse', 'Référence client', 'Téléphone', 'Mail']
        .map((title) => [...content.querySelectorAll<HTMLElement>('*')].find((e) => e.childElementCount === 0 && e.textContent?.trim().toLowerCase() === title.toLowerCase()))
        .filter((e) => !e || e.parentElement!.getBoundingClientRect().bottom > shown.bottom + 0.5)
        .map((e) => e?.textContent ?? 'missing');
    });
    expect(cut).toEqual([]);
  });

  it('a direct debit under updateBalanceOnSepaRemittance leaves the invoice alone', async () => {
    const client = String(invoiceModel.PayingClientId);
    const invoice = await invoiceOf(client, { TotalAmountIncludingTax: 90, PaidAmount: 0, NetToPay: 90 });
    const receipt = await local('paymentReceipt', { AgencyId: invoiceModel.AgencyId, VatId: vat, ClientId: client, Type: 'P', Amount: 90, DispatchedAmount: 0, RemainingAmount: 90 });
    await setParameter('updateBalanceOnSepaRemittance', 'true', 'boolean');
    try {
      const sheet = await dispatchTab(receipt);
      const card = await cardOf(sheet, invoice, String((await record('invoice', invoice))!.InvoiceNumber));
      await card.locator('[data-dispatch-action]').click();
      await expect.poll(() => amounts(receipt)).toEqual([90, 90, 0]);
      const after = (await record('invoice', invoice))!;
      expect([after.PaidAmount, after.NetToPay]).toEqual([0, 90]);
    } finally {
      await setParameter('updateBalanceOnSepaRemittance', 'false', 'boolean');
    }
  });

  it('"Rembourser" only under "TRELM47": not saved, no remainder, no IBAN, then the POST and "Remboursement créé."', async () => {
    const plain = await local('paymentReceipt', { AgencyId: invoiceModel.AgencyId, VatId: vat, Type: 'C', Amount: 10, RemainingAmount: 10 });
    let sheet = await openSheet('paymentReceipt', plain);
    expect(await action(sheet, 'refundRemainder').count()).toBe(0);
    await setParameter('specific', 'TRELM47', 'string');
    // Company parameters are written by an administrator: the command-line token's, into the
    // demo's record of the setting.
    const admin = { Authorization: `Bearer ${workspace.adminToken}`, 'Content-Type': 'application/json' };
    const stored = (await (
      await fetch(`${workspace.servers.businessRoot}parameter/fetch`, {
        method: 'POST',
        headers: admin,
        body: JSON.stringify({ Filters: { Operator: 'AND', Conditions: [{ Rule: { Name: 'specific' } }] } }),
      })
    ).json()) as { Data: { Id: string }[] };
    await fetch(`${workspace.servers.businessRoot}parameter`, {
      method: 'PATCH',
      headers: admin,
      body: JSON.stringify([{ Id: stored.Data[0]!.Id, Value: 'TRELM47', Type: 'string' }]),
    });
    try {
      await action(sheet, 'refundRemainder').waitFor();
      await action(sheet, 'refundRemainder').locator('button').click();
      expect(await dialog()).toBe("Enregistrez d'abord.");
      const clients = (await page.evaluate(() => (globalThis as W).salesPieces.fetch('client', 20))).filter((c) => !c.Iban);
      const [noIban, withIban] = [String(clients[0]!.Id), String(clients[1]!.Id)];
      await load('client', [noIban, withIban]);
      await update('client', withIban, { Iban: 'FR7630006000011234567890189' });
      const settled = await workspace.create('paymentReceipt', { AgencyId: invoiceModel.AgencyId, VatId: vat, ClientId: withIban, Type: 'C', Amount: 40, DispatchedAmount: 40, RemainingAmount: 0 });
      const lacking = await workspace.create('paymentReceipt', { AgencyId: invoiceModel.AgencyId, VatId: vat, ClientId: noIban, Type: 'C', Amount: 40, DispatchedAmount: 0, RemainingAmount: 40 });
      // A bank of the receipt's agency, which the refund offers.
      const bank = (await page.evaluate(() => (globalThis as W).salesPieces.fetch('bank', 50))).find((b) => b.AgencyId === invoiceModel.AgencyId);
      const refundable = await workspace.create('paymentReceipt', { AgencyId: invoiceModel.AgencyId, VatId: vat, ClientId: withIban, Type: 'C', Amount: 40, DispatchedAmount: 15, RemainingAmount: 25, CompanyBankId: bank!.Id });
      await load('paymentReceipt', [settled, lacking, refundable]);
      // Nothing left: the action's lock holds it before its own check would say so.
      sheet = await openSheet('paymentReceipt', settled);
      await expect.poll(() => action(sheet, 'refundRemainder').locator('button').isDisabled()).toBe(true);
      sheet = await openSheet('paymentReceipt', lacking);
      await action(sheet, 'refundRemainder').locator('button').click();
      expect(await dialog()).toBe('Client sans IBAN.');
      sheet = await openSheet('paymentReceipt', refundable);
      await workspace.clearRequestLog();
      await action(sheet, 'refundRemainder').locator('button').click();
      const modal = page.locator('[data-refund-modal]');
      await modal.waitFor();
      expect(await modal.locator('[data-refund-amount]').inputValue()).toBe('25,00');
      await expect.poll(() => modal.locator('[data-refund-bank]').inputValue()).toBe(String(bank!.Id));
      // The field shows dd/mm/yy; the request carries the day as yyyy-mm-dd.
      const [dd, mm, yy] = (await modal.locator('[data-refund-date] input').inputValue()).split('/');
      const day = `20${yy}-${mm}-${dd}`;
      await modal.locator('[data-refund-confirm]').click();
      expect(await dialog()).toBe('Remboursement créé.');
      const sent = await posts(new RegExp(`paymentReceipt/${refundable}/refund-remainder$`, 'i'));
      expect(sent.map((r) => JSON.parse(r.body ?? '{}'))).toEqual([{ date: day, companyBankId: bank!.Id }]);
      await expect.poll(async () => (await record('paymentReceipt', refundable))!.RemainingAmount).toBe(0);
    } finally {
      await setParameter('specific', '', 'string');
    }
  });
});

describe('the bank deposit', () => {
  it('a new cheque deposit of 10 March 2019: its candidates, 3 chosen give 3 and 170.50, invert, and once saved its receipts and totals', async () => {
    // In March 2019, before any receipt of the demo.
    const agency = String(invoiceModel.AgencyId);
    const [bank] = await page.evaluate(() => (globalThis as W).salesPieces.fetch('bank', 5));
    const client = String(invoiceModel.PayingClientId);
    const cheque = (values: Rec) => workspace.create('paymentReceipt', { VatId: vat, ClientId: client, AgencyId: agency, Type: 'C', Cancelled: false, ...values });
    const a = await cheque({ Amount: 100, Date: '2019-03-10T00:00:00', ChequeNumber: 'NORD-1' });
    const b = await cheque({ Amount: 50.5, Date: '2019-03-09T00:00:00', ChequeNumber: 'NORD-2' });
    const c = await cheque({ Amount: 20, Date: '2019-03-01T00:00:00', DepositDate: '2019-03-10T00:00:00' });
    const d = await cheque({ Amount: 7, Date: '2019-02-01T00:00:00' });
    const e = await cheque({ Amount: 8, Date: '2019-02-02T00:00:00' });
    // Not offered: after the date, cancelled, deposited after it, cash, already in a deposit.
    await cheque({ Amount: 1, Date: '2019-03-11T00:00:00' });
    await cheque({ Amount: 2, Date: '2019-03-01T00:00:00', Cancelled: true });
    await cheque({ Amount: 3, Date: '2019-03-01T00:00:00', DepositDate: '2019-03-12T00:00:00' });
    await cheque({ Amount: 4, Date: '2019-03-01T00:00:00', Type: 'E' });
    const [other] = await page.evaluate(() => (globalThis as W).salesPieces.fetch('bankDeposit', 1));
    await cheque({ Amount: 5, Date: '2019-03-01T00:00:00', BankDepositId: other!.Id });

    const deposit = await local('bankDeposit', { Type: 'C', Date: '2019-03-10T00:00:00', AgencyId: agency, BankId: bank!.Id });
    const sheet = await openSheet('bankDeposit', deposit);
    const table = sheet.locator('[data-deposit-payments]');
    // The receipts in the lists' table: one row id per receipt, its tick box in the leading column.
    const listed = async () => [...new Set(await table.locator('td[data-item-id]').evaluateAll((cells) => cells.map((c) => c.getAttribute('data-item-id'))))].sort();
    const tick = (id: string) => table.locator(`td[data-item-id="${id}"] [data-payment-check]`);
    const action = (id: string) => table.locator(`[data-action-id="${id}"] button`);
    await expect.poll(listed).toEqual([a, b, c, d, e].sort());
    for (const id of [a, b, c]) await tick(id).check();
    await expect.poll(async () => [(await record('bankDeposit', deposit))!.PaymentNumber, (await record('bankDeposit', deposit))!.Amount]).toEqual([3, 170.5]);
    await action('invert').click();
    const checked = async () => (await Promise.all([a, b, c, d, e].map(async (id) => ((await tick(id).isChecked()) ? id : null)))).filter((id) => id !== null).sort();
    await expect.poll(checked).toEqual([d, e].sort());
    await action('invert').click();
    await expect.poll(checked).toEqual([a, b, c].sort());
    // The payment receipt filters: "N° chèque" containing "NORD" keeps the two so numbered.
    const builder = table.locator('[data-filter-builder]');
    await builder.locator('> input').click();
    await builder.locator('[data-filter-step="field"] button:not([disabled])', { hasText: 'N° chèque' }).first().click();
    const operators = builder.locator('[data-filter-step="operator"] button');
    if ((await operators.count()) > 0) await operators.first().click();
    await builder.locator('> input').pressSequentially('NORD');
    await builder.locator('> input').press('Enter');
    await expect.poll(listed).toEqual([a, b].sort());
    if (shots) await sheet.screenshot({ path: path.join(shots, 'bank-deposit-receipts-filtered.png') });
    await builder.locator('[data-filter-chip] button').first().click();
    await expect.poll(listed).toEqual([a, b, c, d, e].sort());
    await sheet.locator('[data-sheet-action="save"] button').click();
    await expect.poll(async () => (await Promise.all([a, b, c].map((id) => record('paymentReceipt', id)))).map((r) => r!.BankDepositId)).toEqual([deposit, deposit, deposit]);
    const server = await page.evaluate(() => (globalThis as W).salesPieces.fetch('paymentReceipt', 5000));
    expect(server.filter((r) => r.BankDepositId === deposit).map((r) => r.Id).sort()).toEqual([a, b, c].sort());
    // Saved, it lists its own receipts, without the selection actions, and keeps its totals.
    await expect.poll(listed).toEqual([a, b, c].sort());
    expect(await action('invert').count()).toBe(0);
    await tick(a).check();
    expect([(await record('bankDeposit', deposit))!.PaymentNumber, (await record('bankDeposit', deposit))!.Amount]).toEqual([3, 170.5]);
    // A new deposit no longer offers them.
    const next = await local('bankDeposit', { Type: 'C', Date: '2019-03-10T00:00:00', AgencyId: agency, BankId: bank!.Id });
    const again = await openSheet('bankDeposit', next);
    const rows = again.locator('[data-deposit-payments] td[data-item-id]');
    await expect.poll(async () => [...new Set(await rows.evaluateAll((r) => r.map((x) => x.getAttribute('data-item-id'))))].sort()).toEqual([d, e].sort());
  });
});
