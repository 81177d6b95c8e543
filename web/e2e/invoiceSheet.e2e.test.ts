// The invoice sheet in Debian's Chromium against the devserver, on the sales harness page: the
// banner's title and badges, the e-invoicing section shown only for a payer that uses the
// portal, the margin of the handle, the salesperson offered to the lines, a frozen invoice,
// the credit note and the payment receipt made from an invoice, the line table on the
// invoice-line catalogue. With VORLANE_SCREENS_DIR set, screenshots of the sheet with its
// drawer go there. Build the native devserver first.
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
  setParameter(key: string, value: unknown, type?: string): void;
};
type Screens = ScreensWindow['screens'] & { createLocal(endpoint: string, values: Rec): string; activeTabId(): string | null; setLanguage(language: string): Promise<unknown> };
type W = typeof globalThis & { salesPieces: Pieces; screens: Screens };

const shots = process.env.VORLANE_SCREENS_DIR;
let workspace: ScreensWorkspace;
let page: Page;
let model: Rec;
let vat20: unknown;

withSheetWorkspace({ harness: 'salesPieces' }, modalDialog, async (opened) => {
  workspace = opened;
  page = opened.page;
  model = (await page.evaluate(() => (globalThis as W).salesPieces.fetch('invoice', 5))).find((q) => q.SiteClientId && q.AgencyId)!;
  vat20 = (await page.evaluate(() => (globalThis as W).salesPieces.fetch('vat', 50))).find((v) => v.Vat1 === 20)!.Id;
});

const { local, record, update, setParameter } = salesPiecesCalls(() => page);
const text = async (l: Locator) => ((await l.textContent()) ?? '').replace(/\s/g, ' ');

/** A saved invoice of the demo client at site, loaded in the page, with a line of 100 HT (quantity -1 for a credit note's). */
async function savedInvoice(values: Rec = {}, quantity = 1): Promise<string> {
  const id = await workspace.create('invoice', {
    SiteClientId: model.SiteClientId, PayingClientId: model.PayingClientId, AgencyId: model.AgencyId, InvoiceNumber: `F${uid()}`, Date: '2026-01-15T00:00:00',
    TotalAmountWithoutTax: 100, TotalVatAmount: 20, TotalAmountIncludingTax: 120, PaidAmount: 0, NetToPay: 120, ...values,
  });
  await workspace.create('invoiceLine', { InvoiceId: id, Type: 'P', Label: 'Circulateur', Quantity: quantity, UnitSalePrice: 100, UnitNetPrice: 100, TotalAmount: 100 * quantity, VatId: vat20, Position: 'a0', Level: 0 });
  await page.evaluate((i) => (globalThis as W).salesPieces.load('invoice', [i]), id);
  return id;
}
async function openSheet(id: string): Promise<Locator> {
  await page.evaluate((i) => (globalThis as W).screens.openSheet('invoice', i), id);
  const sheet = page.locator(`[data-entity-sheet="invoice-${id}"]`);
  await sheet.waitFor();
  return sheet;
}
const badges = (sheet: Locator) => sheet.locator('[data-sheet-badge]').allTextContents();
/** The message box on top: its text; closed with its last button (OK, or the confirmation). */
async function dialog(answer: 'confirm' | 'cancel' = 'confirm'): Promise<string> {
  const box = page.locator('[role=dialog]:has([data-dialog-message])').last();
  await box.waitFor();
  const element = (await box.elementHandle())!;
  const message = (await box.locator('[data-dialog-message]').textContent()) ?? '';
  await box.getByRole('button').filter({ hasNotText: /^$/ }).nth(answer === 'confirm' ? -1 : 0).click();
  await element.waitForElementState('hidden');
  return message;
}
/** A line tool, in the drawer's strip or, when the strip folded it, in its overflow menu: whether it is disabled, and its title. */
async function tool(drawer: Locator, id: string): Promise<[boolean, string | null]> {
  const slot = drawer.locator(`[data-table-actions] > [data-action-id="${id}"]`);
  if ((await slot.count()) > 0) return [await slot.locator('button').isDisabled(), await slot.locator('[title]').first().getAttribute('title')];
  const more = drawer.locator('[data-action-id="__overflow_menu__"] button').first();
  await more.click();
  const entry = page.locator(`[data-menu-action-id="${id}"]`);
  const answer: [boolean, string | null] = [await entry.isDisabled(), await entry.textContent()];
  await more.click();
  await entry.waitFor({ state: 'detached' });
  return answer;
}
const action = (sheet: Locator, id: string) => sheet.locator('[data-sheet-actions]').first().locator(`[data-sheet-action="${id}"] button`);

describe('the banner and the general page', () => {
  it('a credit note AV12 named Reprise is titled "AV12 - Reprise" with "Avoir"; a new one reads "Nouvelle facture"; a numbered one without a name, its number', async () => {
    const note = await local('invoice', { InvoiceNumber: 'AV12', Name: 'Reprise', CreditNote: true, SiteClientId: model.SiteClientId });
    let sheet = await openSheet(note);
    await expect.poll(() => text(sheet.locator('[data-sheet-title]').first())).toBe('AV12 - Reprise');
    expect(await badges(sheet)).toContain('Avoir');
    const blank = await local('invoice', {});
    sheet = await openSheet(blank);
    await expect.poll(() => text(sheet.locator('[data-sheet-title]').first())).toBe('Nouvelle facture');
    expect(await sheet.locator('[data-invoice-drawer-handle] [data-handle-name]').textContent()).toBe('Nouvelle facture');
    // Numbered by its first save (or by "Facturer"), it is no longer new: the handle names it by its number.
    await update('invoice', blank, { InvoiceNumber: 'F2026901' });
    await expect.poll(() => text(sheet.locator('[data-sheet-title]').first())).toBe('F2026901');
    expect(await sheet.locator('[data-invoice-drawer-handle] [data-handle-name]').textContent()).toBe('F2026901');
  });

  it('a payer without the portal shows no Chorus section even with a state (the badge stays); a payer with it shows the section', async () => {
    const plain = await local('client', { UseChorusPortal: false });
    const portal = await local('client', { UseChorusPortal: true });
    const id = await local('invoice', { PayingClientId: plain, ChorusState: 'D' });
    const sheet = await openSheet(id);
    await sheet.locator('[data-invoice-general]').waitFor();
    expect(await badges(sheet)).toContain('Chorus : D');
    expect(await sheet.locator('[data-invoice-chorus]').count()).toBe(0);
    await update('invoice', id, { PayingClientId: portal });
    await sheet.locator('[data-invoice-chorus]').waitFor();
  });

  it('"Acomptes" shows in the handle only when the advance amount is not 0', async () => {
    const id = await local('invoice', { AdvanceInvoiceAmount: 0 });
    const sheet = await openSheet(id);
    const handle = sheet.locator('[data-invoice-drawer-handle]');
    await handle.waitFor();
    expect(await handle.locator('[data-handle-total="drawer.advances"]').count()).toBe(0);
    await update('invoice', id, { AdvanceInvoiceAmount: -30 });
    await handle.locator('[data-handle-total="drawer.advances"]').waitFor();
  });

  it('margin with estimatedTimeOnQuote: cost 10, labour 5, quantity 2 on 50 HT is 20,00 € (66,67 %), 40,00 % on the sale when brandMargin is "Q"', async () => {
    const id = await local('invoice', { TotalAmountWithoutTax: 50 });
    await local('invoiceLine', { InvoiceId: id, Type: 'P', Position: 'a0', Level: 0, CostPrice: 10, LabourCostPrice: 5, Quantity: 2, UnitNetPrice: 25 });
    await update('invoice', id, { TotalAmountWithoutTax: 50 });
    await setParameter('estimatedTimeOnQuote', 'true', 'boolean');
    try {
      const sheet = await openSheet(id);
      const margin = sheet.locator('[data-invoice-drawer-handle] [data-handle-margin]');
      await expect.poll(() => text(margin)).toBe('Marge : 20,00 € (66,67 %)');
      await setParameter('brandMargin', 'Q', 'string');
      await expect.poll(() => text(margin)).toBe('Marge : 20,00 € (40,00 %)');
    } finally {
      await setParameter('brandMargin', '', 'string');
      await setParameter('estimatedTimeOnQuote', 'false', 'boolean');
    }
  });

  it('a salesperson change asks once whether to update the lines; with the client changed too, nothing is asked', async () => {
    const id = await savedInvoice();
    const salespeople = await page.evaluate(() => (globalThis as W).salesPieces.fetch('salesperson', 5));
    const sites = (await page.evaluate(() => (globalThis as W).salesPieces.fetch('siteClient', 5))).filter((s) => s.Id !== model.SiteClientId);
    const sheet = await openSheet(id);
    await sheet.locator('[data-invoice-general]').waitFor();
    await update('invoice', id, { SalespersonId: salespeople[0]!.Id });
    expect(await dialog('cancel')).toBe('Mettre à jour le commercial et les commissions sur toutes les lignes ?');
    await page.waitForTimeout(300);
    expect(await page.locator('[role=dialog]:has([data-dialog-message])').count()).toBe(0);
    await update('invoice', id, { SalespersonId: salespeople[1]!.Id, SiteClientId: sites[0]!.Id });
    await page.waitForTimeout(300);
    expect(await page.locator('[role=dialog]:has([data-dialog-message])').count()).toBe(0);
  });

  it('an invoice marked printed is read-only, its line tools refused with the reason', async () => {
    const id = await savedInvoice({ Send: true });
    const sheet = await openSheet(id);
    await expect.poll(() => sheet.getAttribute('data-read-only')).toBe('true');
    await sheet.locator('[data-invoice-drawer-handle] [data-drawer-toggle]').click();
    const drawer = sheet.locator('[data-lines-drawer="invoice"]');
    await drawer.locator('[data-action-id="addContractLines"]').waitFor();
    for (const id of ['addContractLines', 'addDeviceParc', 'addCommentLine'])
      expect(await tool(drawer, id), id).toEqual([true, "Facture comptabilisée, réglée, imprimée ou envoyée : elle n'est plus modifiable"]);
    if (shots) await page.screenshot({ path: path.join(shots, 'invoice-sheet-drawer.png') });
  });
});

describe('the actions the server does not offer', () => {
  it('on a numbered credit note to submit, each of the four says it is not available and sends nothing to the server', async () => {
    const id = await savedInvoice({ CreditNote: true, TotalAmountWithoutTax: -100, TotalVatAmount: -20, TotalAmountIncludingTax: -120, NetToPay: -120, ChorusState: 'A' }, -1);
    const sheet = await openSheet(id);
    const cases: [string, string][] = [
      ['allocateCreditNote', "Répartir l'avoir"],
      ['sendByEmail', 'Envoyer par email'],
      ['publishChorus', 'Dépôt des factures sur Chorus Pro'],
      ['queryChorus', 'Interroger Chorus Pro'],
    ];
    for (const [id, label] of cases) {
      await workspace.clearRequestLog();
      await action(sheet, id).click();
      expect(await dialog(), id).toBe(`"${label}" n'est pas encore disponible : le traitement n'est pas livré côté serveur.`);
      // The sheet may still be reading its sections' records; nothing else is asked.
      expect((await workspace.requestLog()).filter((r) => !r.path.includes('/hub') && !r.path.endsWith('/fetch')), id).toEqual([]);
    }
  });

  it('the allocation is only for a numbered credit note, the submission only for an invoice not submitted yet', async () => {
    const submitted = await savedInvoice({ ChorusState: 'D' });
    const sheet = await openSheet(submitted);
    const slot = (id: string) => sheet.locator('[data-sheet-actions]').first().locator(`[data-sheet-action="${id}"]`);
    await slot('allocateCreditNote').waitFor();
    for (const [id, reason] of [['allocateCreditNote', "Réservé aux factures d'avoir enregistrées"], ['publishChorus', 'Facture déjà déposée sur Chorus Pro']] as const) {
      expect(await slot(id).locator('button').isDisabled(), id).toBe(true);
      expect(await slot(id).getAttribute('title'), id).toBe(reason);
    }
    expect(await slot('queryChorus').locator('button').isDisabled()).toBe(false);
  });

  it('a direct-debit payment method shows the two direct-debit actions, disabled; another shows none', async () => {
    const debit = await local('paymentMethod', { Label: 'Prélèvement', DiretctDebit: true });
    const cheque = await local('paymentMethod', { Label: 'Chèque', DiretctDebit: false });
    const id = await local('invoice', { PaymentMethodId: debit });
    const sheet = await openSheet(id);
    const actions = sheet.locator('[data-direct-debit-actions] button');
    await actions.first().waitFor();
    expect(await actions.allTextContents()).toEqual(['Générer les prélèvements (à venir)', 'Supprimer les prélèvements (à venir)']);
    for (const button of await actions.all()) expect(await button.isDisabled()).toBe(true);
    await update('invoice', id, { PaymentMethodId: cheque });
    await expect.poll(() => sheet.locator('[data-direct-debit-actions]').count()).toBe(0);
  });
});

describe('the lines drawer', () => {
  const DEFAULT_VIEW = ['Position', 'ArticleId', 'Label', 'Quantity', 'Discount', 'UnitNetPrice', 'TotalAmount', 'VatId', 'AnalyticId'];
  const columnsOf = (drawer: Locator) => tableColumnKeys(drawer);

  it('shows the invoice-line catalogue\'s view, edits a quantity through the line rules, and takes a saved view', async () => {
    const id = await savedInvoice();
    const line = (await page.evaluate((i) => (globalThis as W).screens.ids('invoiceLine').map((l) => (globalThis as W).screens.record('invoiceLine', l)!).filter((l) => l.InvoiceId === i), id))[0]!;
    const sheet = await openSheet(id);
    await sheet.locator('[data-invoice-drawer-handle] [data-drawer-toggle]').click();
    const drawer = sheet.locator('[data-lines-drawer="invoice"]');
    const cell = (field: string) => drawer.locator(`td[data-item-id="${String(line.Id)}"][data-field="${field}"]`).first();
    await cell('Label').waitFor();
    expect(await columnsOf(drawer)).toEqual(DEFAULT_VIEW);
    expect(await cell('Position').locator('[data-line-number]').getAttribute('data-line-number')).toBe('1');
    // A typed quantity goes through the invoice line's rules: the amount follows.
    await drawer.locator('[data-mode-button="cells"]').click();
    await cell('Quantity').click();
    const bar = drawer.locator('[data-editor-area] [data-bar-input]');
    await bar.fill('3');
    await bar.press('Enter');
    await expect.poll(async () => { const r = (await record('invoiceLine', String(line.Id)))!; return [r.Quantity, r.TotalAmount]; }).toEqual([3, 300]);
    if (shots) {
      await page.screenshot({ path: path.join(shots, 'invoice-line-table.png') });
      // The same table in the two other languages.
      for (const language of ['en', 'es']) {
        await page.evaluate((l) => (globalThis as W).screens.setLanguage(l), language);
        await page.waitForTimeout(500);
        await page.screenshot({ path: path.join(shots, `invoice-line-table-${language}.png`) });
      }
      await page.evaluate(() => (globalThis as W).screens.setLanguage('fr'));
    }

    await drawer.locator('button[title="Configurer les colonnes"]').click();
    const modal = page.locator('[data-testid=table-config-modal]');
    await modal.waitFor();
    const views = modal.locator('[data-tab="views"]');
    await views.getByRole('button', { name: 'Nouvelle vue' }).click();
    await views.locator('[data-item-key="AnalyticId"] button[title="Retirer"]').click();
    await modal.locator('[role=dialog] > div:last-child button', { hasText: 'Appliquer' }).click();
    await expect.poll(() => columnsOf(drawer)).toEqual(DEFAULT_VIEW.filter((k) => k !== 'AnalyticId'));
    await modal.locator('button[title="Fermer"]').click();
    await modal.waitFor({ state: 'detached' });
  });

  it('on a frozen invoice every cell of the lines is read-only', async () => {
    const id = await savedInvoice({ Send: true });
    const line = (await page.evaluate((i) => (globalThis as W).screens.ids('invoiceLine').map((l) => (globalThis as W).screens.record('invoiceLine', l)!).filter((l) => l.InvoiceId === i), id))[0]!;
    await page.evaluate(() => (globalThis as W & { salesPieces: { setConfig(k: string, v: unknown): void } }).salesPieces.setConfig('tableShowLocksMode', 'forceOn'));
    try {
      const sheet = await openSheet(id);
      await sheet.locator('[data-invoice-drawer-handle] [data-drawer-toggle]').click();
      const drawer = sheet.locator('[data-lines-drawer="invoice"]');
      for (const field of ['Label', 'Quantity', 'Discount', 'VatId']) {
        await columnHeader(drawer, field);
        const cell = drawer.locator(`td[data-item-id="${String(line.Id)}"][data-field="${field}"]`).first();
        await expect.poll(async () => `${field}: ${await cell.getAttribute('data-readonly')}`).toBe(`${field}: true`);
      }
    } finally {
      await page.evaluate(() => (globalThis as W & { salesPieces: { setConfig(k: string, v: unknown): void } }).salesPieces.setConfig('tableShowLocksMode', 'fromView'));
    }
  });
});

describe('credit notes and receipts', () => {
  it('an unpaid invoice of 120.00 gives its credit note: the comment, negated lines, a link of 120.00, the invoice paid 120.00, the credit note\'s tab', async () => {
    const id = await savedInvoice();
    const number = String((await record('invoice', id))!.InvoiceNumber);
    const sheet = await openSheet(id);
    await action(sheet, 'createCreditNote').click();
    const modal = page.locator('[data-credit-note-modal]');
    await modal.waitFor();
    expect(await modal.locator('[data-credit-note-date] input').inputValue()).toBe(await page.evaluate(() => { const d = new Date(); return `${String(d.getDate()).padStart(2, '0')}/${String(d.getMonth() + 1).padStart(2, '0')}/${String(d.getFullYear() % 100).padStart(2, '0')}`; }));
    await modal.locator('[data-credit-note-confirm]').click();
    await expect.poll(() => page.evaluate(() => (globalThis as W).screens.activeTabId())).toMatch(/^invoice-/);
    const noteId = (await page.evaluate(() => (globalThis as W).screens.activeTabId()))!.slice('invoice-'.length);
    expect(noteId).not.toBe(id);
    const note = (await record('invoice', noteId))!;
    expect(note.CreditNote).toBe(true);
    const lines = await page.evaluate((n) => (globalThis as W).screens.ids('invoiceLine').map((i) => (globalThis as W).screens.record('invoiceLine', i)!).filter((l) => l.InvoiceId === n), noteId);
    expect(lines.map((l) => [l.Type, l.Label, l.Quantity])).toEqual([
      ['C', `Avoir sur la facture N° ${number} du 15/01/26`, 0],
      ['P', 'Circulateur', -1],
    ]);
    expect(lines[1]!.TotalAmount).toBe(-100);
    expect((await record('invoice', id))!.PaidAmount).toBe(120);
    const links = await page.evaluate(() => (globalThis as W).screens.ids('creditNote').map((i) => (globalThis as W).screens.record('creditNote', i)!));
    expect(links.filter((l) => l.OldInvoiceId === id).map((l) => [l.NewInvoiceId, l.TotalAmount])).toEqual([[noteId, 120]]);
  });

  it('paid 50.00 of 120.00 refuses with nothing made; fully paid asks first and makes no link', async () => {
    const partly = await savedInvoice({ PaidAmount: 50, NetToPay: 70 });
    let sheet = await openSheet(partly);
    const before = await page.evaluate(() => (globalThis as W).screens.ids('invoice').length);
    await action(sheet, 'createCreditNote').click();
    expect(await dialog()).toBe('Impossible de créer un avoir pour une facture partiellement réglée.');
    expect(await page.locator('[data-credit-note-modal]').count()).toBe(0);
    expect(await page.evaluate(() => (globalThis as W).screens.ids('invoice').length)).toBe(before);

    const paid = await savedInvoice({ PaidAmount: 120, NetToPay: 0 });
    sheet = await openSheet(paid);
    await action(sheet, 'createCreditNote').click();
    expect(await dialog('confirm')).toBe("La facture est réglée. Créer quand même la facture d'avoir ?");
    await page.locator('[data-credit-note-confirm]').click();
    await expect.poll(() => page.evaluate(() => (globalThis as W).screens.activeTabId())).not.toBe(`invoice-${paid}`);
    const links = await page.evaluate(() => (globalThis as W).screens.ids('creditNote').map((i) => (globalThis as W).screens.record('creditNote', i)!));
    expect(links.filter((l) => l.OldInvoiceId === paid)).toEqual([]);
  });

  it('a receipt from an invoice of 120 paid 40 is 80, fully dispatched, the invoice ends paid 120 with 0 due', async () => {
    const id = await savedInvoice({ PaidAmount: 40, NetToPay: 80 });
    const sheet = await openSheet(id);
    await action(sheet, 'createPaymentReceipt').click();
    await expect.poll(() => page.evaluate(() => (globalThis as W).screens.activeTabId())).toMatch(/^paymentreceipt-/);
    const receiptId = (await page.evaluate(() => (globalThis as W).screens.activeTabId()))!.slice('paymentreceipt-'.length);
    const receipt = (await record('paymentReceipt', receiptId))!;
    expect([receipt.Amount, receipt.DispatchedAmount, receipt.RemainingAmount]).toEqual([80, 80, 0]);
    const invoice = (await record('invoice', id))!;
    expect([invoice.PaidAmount, invoice.NetToPay]).toEqual([120, 0]);
  });
});
