// The quotation's commands in Debian's Chromium against the devserver, from the sheet's
// banner: the down payment and its refusal, the advance invoice's dialog, the construction
// site made by the server and linked without an unsaved change, the server's outcomes read
// from the request log, "Envoyer par email" read back from the devserver's outbox, and the
// final-invoice and purchase dialogs with the bodies they post.
// With VORLANE_SCREENS_DIR set, screenshots of the dialogs go there. Build the native
// devserver first.
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import type { Locator, Page } from 'playwright-core';
import { afterAll, describe, expect, it } from 'vitest';
import { uid } from './support/salesPiecesCalls';
import { type ScreensWindow, type ScreensWorkspace } from './support/screensWorkspace';
import { modalDialog, withSheetWorkspace } from './support/sheetWorkspace';

type Rec = Record<string, unknown>;
type Pieces = { fetch(endpoint: string, pageSize: number): Promise<Rec[]>; load(endpoint: string, ids: string[]): Promise<unknown>; cache(endpoint: string, record: Rec): boolean; revert(endpoint: string, id: string): void };
type W = ScreensWindow & { salesPieces: Pieces };

const shots = process.env.VORLANE_SCREENS_DIR;
let workspace: ScreensWorkspace;
let page: Page;
let model: Rec;
// The devserver keeps the mails it is asked to send here, one .eml file each.
const outbox = mkdtempSync(path.join(tmpdir(), 'vorlane-quotation-outbox-'));
const mails = () => readdirSync(outbox).filter((f) => f.endsWith('.eml')).sort();
afterAll(() => rmSync(outbox, { recursive: true, force: true }));

// Message boxes left open are closed (their last button), then the test fails on them.
withSheetWorkspace({ harness: 'salesPieces', outbox }, modalDialog, async (opened) => {
  workspace = opened;
  page = opened.page;
  model = (await page.evaluate(() => (globalThis as W).salesPieces.fetch('quotation', 5))).find((q) => q.SiteClientId)!;
});

const spaces = (s: string | null) => (s ?? '').replace(/[\u00a0\u202f]/g, ' ');

async function savedQuotation(values: Rec = {}): Promise<string> {
  const id = await workspace.create('quotation', { SiteClientId: model.SiteClientId, AgencyId: model.AgencyId, QuotationNumber: `D${uid()}`, Date: '2026-01-15T00:00:00', ...values });
  await page.evaluate((i) => (globalThis as W).salesPieces.load('quotation', [i]), id);
  return id;
}
/** A record written straight to the devserver (no page rule runs), then loaded by the sheet. */
async function serverCreate(endpoint: string, values: Rec): Promise<string> {
  const Id = crypto.randomUUID();
  const answer = await fetch(`${workspace.servers.businessRoot}${endpoint}`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${workspace.adminToken}` },
    body: JSON.stringify([{ Id, ...values }]),
  });
  expect(answer.status).toBe(200);
  return Id;
}
async function openSheet(id: string): Promise<Locator> {
  await page.evaluate((i) => (globalThis as W).screens.openSheet('quotation', i), id);
  const sheet = page.locator(`[data-entity-sheet="quotation-${id}"]`);
  await sheet.waitFor();
  return sheet;
}
async function click(sheet: Locator, action: string) {
  const slot = sheet.locator('[data-sheet-actions]').first().locator(`[data-sheet-action="${action}"]`);
  await slot.locator('button').click();
}
/** The message box on top: its title and text, closed by its last button. */
async function messageBox(): Promise<[string, string]> {
  const box = page.locator('[role="dialog"][aria-modal="true"]').last();
  await box.locator('[data-dialog-message]').waitFor();
  const out: [string, string] = [spaces(await box.locator('h3').textContent()), spaces(await box.locator('[data-dialog-message]').textContent())];
  await box.getByRole('button').last().click();
  return out;
}
const posted = async (suffix: string) => (await workspace.requestLog()).filter((r) => r.method === 'POST' && r.path.endsWith(suffix));
const activeTab = () => page.evaluate(() => (globalThis as W).screens.activeTabId());
const tabTitle = (id: string) => page.evaluate((i) => (globalThis as W).screens.tabs().find((t) => t.id === i)?.title ?? null, id);

describe('the local commands', () => {
  it('"Acompte" makes a receipt of the smaller of what is left and what is requested, and opens it; not an order only warns', async () => {
    const q = await savedQuotation({ CustomerOrder: true, TotalAmountIncludingTax: 1200, Deposit: 300, RequestedDeposit: 1000 });
    const sheet = await openSheet(q);
    await click(sheet, 'createPaymentReceipt');
    await expect.poll(activeTab).toMatch(/^paymentreceipt-/);
    const tab = (await activeTab())!;
    expect(await tabTitle(tab)).toBe('Nouvel encaissement');
    const receipt = await page.evaluate((i) => (globalThis as W).screens.record('paymentReceipt', i), tab.slice('paymentreceipt-'.length));
    expect(receipt?.Amount).toBe(900);

    // Not a customer order: the banner's lock says why (the command's own warning answers the list).
    const other = await savedQuotation({ CustomerOrder: false, TotalAmountIncludingTax: 1200, RequestedDeposit: 300 });
    await workspace.clearRequestLog();
    const slot = (await openSheet(other)).locator('[data-sheet-actions]').first().locator('[data-sheet-action="createPaymentReceipt"]');
    await expect.poll(() => slot.getAttribute('data-disabled')).toBe('true');
    expect((await workspace.requestLog()).filter((r) => r.method === 'PATCH' || (r.method === 'POST' && !r.path.endsWith('/fetch')))).toEqual([]);
  });

  it('"Facture d\'acompte" asks with the requested amount; closing the dialog creates nothing', async () => {
    const q = await savedQuotation({ CustomerOrder: true, TotalAmountIncludingTax: 1200, RequestedDeposit: 300 });
    const sheet = await openSheet(q);
    await click(sheet, 'createAdvanceInvoice');
    const dialog = page.locator('[data-command-dialog="advance-invoice"]');
    await dialog.waitFor();
    expect(spaces(await dialog.locator('[data-advance-summary]').textContent())).toBe('Une facture de 300,00 € va être créée. Voulez-vous continuer ?');
    if (shots) await page.screenshot({ path: path.join(shots, 'quotation-advance-invoice.png') });
    await dialog.getByRole('button', { name: 'Annuler' }).last().click();
    expect(await dialog.count()).toBe(0);
    expect(await activeTab()).toBe(`quotation-${q}`);
  });
});

describe('the server commands', () => {
  it('"Générer chantier" links a numbered site without an unsaved change and opens it; a second time it refuses without a request', async () => {
    const q = await savedQuotation({ Completed: true });
    const sheet = await openSheet(q);
    await click(sheet, 'createConstructionSite');
    const [title, question] = await messageBox();
    expect([title, question]).toEqual(['Générer chantier', 'Créer un chantier depuis ce devis ?']);
    const [doneTitle, done] = await messageBox();
    expect(doneTitle).toBe('Générer chantier');
    expect(done).toMatch(/^Le chantier CH\d{4}-\d{3} a été créé et lié au devis\.$/);
    const record = await page.evaluate((i) => (globalThis as W).screens.record('quotation', i), q);
    expect(typeof record?.ConstructionSiteId).toBe('string');
    expect(await page.evaluate((i) => (globalThis as W).screens.isChanged('quotation', i), q)).toBe(false);
    await expect.poll(activeTab).toBe(`constructionsite-${String(record!.ConstructionSiteId)}`);
    expect(await tabTitle(`constructionsite-${String(record!.ConstructionSiteId)}`)).toBe(done.split(' ')[2]);

    // A second time the banner's lock refuses (the command's own refusal answers the list), and nothing is posted.
    await page.evaluate((i) => (globalThis as W).screens.openSheet('quotation', i), q);
    const slot = sheet.locator('[data-sheet-actions]').first().locator('[data-sheet-action="createConstructionSite"]');
    await expect.poll(() => slot.getAttribute('data-disabled')).toBe('true');
    expect(await slot.getAttribute('title')).toBe('Un chantier est déjà rattaché à ce devis');
    expect(await posted(`quotation/${q}/create-construction-site`)).toHaveLength(1);
  });

  it.each([
    ['501', 501, '', 'Fonctionnalité indisponible'],
    ['404', 404, '', 'Fonctionnalité indisponible'],
    ['a refusal with code X', 409, 'X', 'Livrer'],
  ])('"Livrer" answered %s', async (_case, status, code, title) => {
    const q = await savedQuotation({ CustomerOrder: true });
    await workspace.hook('route-outcome', { route: `quotation/${q}/create-delivery-note`, status, ErrorCode: code });
    await click(await openSheet(q), 'createDeliveryNote');
    const [shownTitle, text] = await messageBox();
    expect(shownTitle).toBe(title);
    expect(text).toContain(code ? "L'opération a été refusée par le serveur (code X)." : 'Livrer');
    await workspace.hook('route-outcome', { route: `quotation/${q}/create-delivery-note`, status: 0 });
  });

  it('"Envoyer par email" sends the completed quotation to its paying client with its PDF, read back from the outbox', async () => {
    const client = await serverCreate('client', { Reference: `C${uid()}`, Email: 'm.bernard@example.test' });
    const number = `D${uid()}`;
    const q = await savedQuotation({ Completed: true, PayingClientId: client, QuotationNumber: number, TotalAmountIncludingTax: 1800 });
    const before = mails();
    await click(await openSheet(q), 'sendByEmail');
    expect(await messageBox()).toEqual(['Envoyer par email', 'Le devis a été envoyé par email.']);
    const added = mails().filter((f) => !before.includes(f));
    expect(added).toHaveLength(1);
    const mail = readFileSync(path.join(outbox, added[0]!), 'latin1');
    expect(mail).toContain('\r\nTo: <m.bernard@example.test>\r\n');
    expect(mail).toContain(`\r\nSubject: Devis ${number}\r\n`);
    expect(mail).toContain(`notre devis ${number} d'un montant de 1800,00 EUR TTC.`);
    expect(mail).toContain(`Content-Disposition: attachment; filename="Devis ${number}.pdf"`);
    const encoded = /Content-Type: application\/pdf[^]*?\r\n\r\n([A-Za-z0-9+/=\r\n]+?)\r\n--/.exec(mail)![1]!;
    const pdf = Buffer.from(encoded.replace(/\r\n/g, ''), 'base64').toString('latin1');
    expect(pdf.startsWith('%PDF-1.4')).toBe(true);
    expect(pdf).toContain(`(Devis ${number}) Tj`);
    // The server stamps the quotation as e-mailed; the page learns it without an unsaved change.
    await expect.poll(() => page.evaluate((i) => (globalThis as W).screens.record('quotation', i)?.EmailDate ?? null, q)).not.toBeNull();
    expect(await page.evaluate((i) => (globalThis as W).screens.isChanged('quotation', i), q)).toBe(false);
  });

  it('"Envoyer par email" to a client whose address is invalid is refused, and nothing is written', async () => {
    const client = await serverCreate('client', { Reference: `C${uid()}`, Email: 'bernard at example' });
    const q = await savedQuotation({ Completed: true, PayingClientId: client });
    const before = mails();
    await click(await openSheet(q), 'sendByEmail');
    expect(await messageBox()).toEqual(['Envoyer par email', "L'opération a été refusée par le serveur (code RecipientEmailInvalid)."]);
    expect(mails()).toEqual(before);
  });

  it('"Livrer" on the devserver makes the delivery note of the order', async () => {
    const q = await savedQuotation({ CustomerOrder: true });
    await click(await openSheet(q), 'createDeliveryNote');
    expect(await messageBox()).toEqual(['Livrer', 'Le bon de livraison a été créé.']);
    expect((await posted(`quotation/${q}/create-delivery-note`)).map((r) => r.status)).toEqual([200]);
  });
});

describe('the final invoice', () => {
  it('proposes what remains, hides what is done, asks the amount and posts the trimmed number', async () => {
    const q = await savedQuotation({ CustomerOrder: true, TotalAmountExcludingTax: 1000 });
    const line = (values: Rec) => serverCreate('quotationLine', { QuotationId: q, Level: 0, ParentId: null, ...values });
    const partly = await line({ Type: 'P', Label: 'Radiateur', Quantity: 10, InvoicedQuantity: 4, NetPrice: 12.5, SalePrice: 12.5, Amount: 125, Position: 'a0' });
    const done = await line({ Type: 'P', Label: 'Vanne', Quantity: 10, InvoicedQuantity: 10, NetPrice: 87.5, SalePrice: 87.5, Amount: 875, Position: 'a1' });
    const comment = await line({ Type: 'C', Label: 'Pose comprise', Position: 'a2' });
    // The quotation's invoices as the page holds them: a final invoice of 400 and an advance invoice.
    const cache = (values: Rec) => page.evaluate((v) => (globalThis as W).salesPieces.cache('invoice', v), values);
    await cache({ Id: crypto.randomUUID(), QuotationId: q, InvoiceNumber: 'F-1', TotalAmountWithoutTax: 400, CreditNote: false, AdvanceInvoice: false });
    await cache({ Id: crypto.randomUUID(), QuotationId: q, InvoiceNumber: 'FA-1', TotalAmountWithoutTax: 250, CreditNote: false, AdvanceInvoice: true });
    const invoiceSheet = await openSheet(q);
    await click(invoiceSheet, 'createFinalInvoice');
    const dialog = page.locator('[data-command-dialog="final-invoice"]');
    await dialog.locator('[data-final-invoice-rows]').waitFor();
    const cell = (row: string, field: string) => dialog.locator(`[data-final-invoice-rows] td[data-item-id="${row}"][data-field="${field}"]`).first();
    const shownRows = () => dialog.locator('[data-final-invoice-rows] td[data-field="Label"]').evaluateAll((els) => els.map((e) => e.getAttribute('data-item-id')));
    await cell(partly, 'Label').waitFor();
    expect(await shownRows()).toEqual([partly, comment]);
    expect(await cell(partly, 'InvoiceQty').textContent()).toBe('6');
    expect(spaces(await dialog.locator('[data-remaining]').textContent())).toBe('Reste à facturer : 600,00');
    await dialog.locator('[data-remaining-only]').uncheck();
    await expect.poll(shownRows).toEqual([partly, done, comment]);
    // A line invoiced whole is shown but can be neither ticked nor given a quantity.
    expect(await cell(done, 'Selected').getAttribute('data-readonly')).toBe('true');
    expect(await cell(done, 'InvoiceQty').getAttribute('data-readonly')).toBe('true');
    expect(await cell(partly, 'InvoiceQty').getAttribute('data-readonly')).toBeNull();
    expect(spaces(await dialog.locator('[data-amount-to-invoice]').textContent())).toBe('Montant à facturer : 75,00');
    // A quantity typed in the table's cell is what the amount and the body take.
    await cell(partly, 'InvoiceQty').click();
    const bar = dialog.locator('[data-editor-area] [data-bar-input]');
    await bar.fill('3');
    await bar.press('Enter');
    await expect.poll(async () => spaces(await dialog.locator('[data-amount-to-invoice]').textContent())).toBe('Montant à facturer : 37,50');
    expect(await cell(partly, 'InvoiceQty').textContent()).toBe('3');
    await dialog.locator('[data-invoice-number]').fill(' F-9 ');
    if (shots) await page.screenshot({ path: path.join(shots, 'quotation-final-invoice.png') });
    await dialog.locator('[data-dialog-confirm]').click();
    // The confirmation's text writes the amount with two decimals and a point.
    expect(await messageBox()).toEqual(['Facturer', 'Montant à facturer : 37,50. Confirmez-vous ?']);
    // The confirmation's "Confirmer" was the last button: the body goes, then the success box.
    expect(await messageBox()).toEqual(['Facturer', 'La facture a été créée.']);
    const [request] = await posted(`quotation/${q}/create-final-invoice`);
    const body = JSON.parse(request!.body) as Rec;
    expect(body).toMatchObject({ invoiceNumber: 'F-9', situationInvoicing: false, updateStock: false, lines: [{ lineId: partly, quantity: 3 }, { lineId: comment, quantity: 0 }] });
    expect(request!.status).toBe(200);
  });

  it('"Devis déjà facturé !" only warns: the dialog opens after it', async () => {
    const q = await savedQuotation({ CustomerOrder: true, Invoiced: true });
    await serverCreate('quotationLine', { QuotationId: q, Level: 0, ParentId: null, Type: 'P', Label: 'Radiateur', Quantity: 2, InvoicedQuantity: 0, NetPrice: 10, SalePrice: 10, Amount: 20, Position: 'a0' });
    await click(await openSheet(q), 'createFinalInvoice');
    // The warning is on top, the dialog open behind it.
    expect(await messageBox()).toEqual(['Facturer', 'Devis déjà facturé !']);
    const dialog = page.locator('[data-command-dialog="final-invoice"]');
    await dialog.locator('[data-final-invoice-rows]').waitFor();
    if (shots) await page.screenshot({ path: path.join(shots, 'quotation-already-invoiced.png') });
    await dialog.getByRole('button', { name: 'Annuler' }).last().click();
    expect(await posted(`quotation/${q}/create-final-invoice`)).toHaveLength(0);
  });
});

describe('the purchases', () => {
  it('warns without a supplier and stays; best price sends the purchases', async () => {
    const articles = await page.evaluate(() => (globalThis as W).salesPieces.fetch('article', 1));
    const q = await savedQuotation({ CustomerOrder: true });
    const line = await serverCreate('quotationLine', { QuotationId: q, Level: 0, ParentId: null, Type: 'P', Label: 'Circulateur', Quantity: 5, ToOrder: true, ArticleId: articles[0]!.Id, PurchasePrice: 80, Position: 'a0' });
    await click(await openSheet(q), 'generatePurchases');
    const dialog = page.locator('[data-command-dialog="generate-purchases"]');
    await dialog.locator('[data-purchase-rows]').waitFor();
    const cell = (field: string) => dialog.locator(`[data-purchase-rows] td[data-item-id="${line}"][data-field="${field}"]`).first();
    await cell('OrderQty').waitFor();
    expect(await cell('OrderQty').textContent()).toBe('5');
    expect(await cell('OrderQty').getAttribute('data-readonly')).toBeNull();
    // Two of the five bought: typed in the table's cell, it is what the body sends.
    await cell('OrderQty').click();
    const bar = dialog.locator('[data-editor-area] [data-bar-input]');
    await bar.fill('2');
    await bar.press('Enter');
    await expect.poll(() => cell('OrderQty').textContent()).toBe('2');
    if (shots) await page.screenshot({ path: path.join(shots, 'quotation-generate-purchases.png') });
    await dialog.locator('[data-dialog-confirm]').click();
    expect(await messageBox()).toEqual(['Générer achats', 'Sélectionnez un fournisseur (ou cochez « Au mieux »).']);
    expect(await dialog.count()).toBe(1);
    await dialog.locator('[data-best-price]').check();
    await dialog.locator('[data-dialog-confirm]').click();
    expect(await messageBox()).toEqual(['Générer achats', 'Les achats ont été générés.']);
    const [request] = await posted(`quotation/${q}/generate-purchases`);
    expect(JSON.parse(request!.body)).toMatchObject({ lines: [{ lineId: line, orderQuantity: 2 }], supplierId: null, isBestPrice: true, generatePurchaseOrder: false });
    expect(request!.status).toBe(200);
  });
});

describe('the quotation list', () => {
  it('"Fin des travaux" on the selected quotation asks its values, stores them and saves the quotation', async () => {
    await page.evaluate(() => (globalThis as W).screens.openTabById('quotations'));
    const list = page.locator('[data-testid="generic-list-page"][data-endpoint="quotation"]');
    const first = list.locator('td[data-item-id]').first();
    await first.waitFor();
    const id = (await first.getAttribute('data-item-id'))!;
    await first.click();
    await workspace.clearRequestLog();
    await list.locator('[data-action-id="setWorkCompletion"] button').click();
    const dialog = page.locator('[data-work-completion]');
    await dialog.waitFor();
    const note = `Réception ${uid()}`;
    await dialog.locator('textarea').fill(note);
    if (shots) await page.screenshot({ path: path.join(shots, 'quotation-list-work-completion.png') });
    await dialog.locator('[data-work-completion-confirm]').click();
    await expect.poll(() => page.evaluate((i) => (globalThis as W).screens.record('quotation', i)?.QualityControlObservation, id)).toBe(note);
    expect((await page.evaluate((i) => (globalThis as W).screens.record('quotation', i), id))?.QualityControlUserId).toBe(workspace.userId);
    await expect.poll(async () => (await workspace.requestLog()).filter((r) => r.method === 'PATCH' && /quotation/i.test(r.path) && r.body.includes(note)).length).toBe(1);
  });
});

describe('the construction site sheet', () => {
  it('shows zeros without quotations and lists its appointments by archive', async () => {
    const site = await serverCreate('constructionSite', { ConstructionSiteNumber: `CH-${uid()}`, Label: 'Rénovation chaufferie', Finished: false });
    await serverCreate('appointment', { ConstructionSiteId: site, SiteClientId: model.SiteClientId, Archived: true, StartDatetime: '2026-03-02T08:00:00', InterventionReason: 'Visite de chantier' });
    await serverCreate('appointment', { ConstructionSiteId: site, SiteClientId: model.SiteClientId, Archived: false, StartDatetime: '2026-03-03T08:00:00', InterventionReason: 'Pose' });
    await page.evaluate((i) => (globalThis as W).salesPieces.load('constructionSite', [i]), site);
    await page.evaluate((i) => (globalThis as W).screens.openSheet('constructionSite', i), site);
    const sheet = page.locator(`[data-entity-sheet="constructionSite-${site}"]`);
    await sheet.waitFor();
    await sheet.getByText('Planification').first().waitFor();
    if (shots) await page.screenshot({ path: path.join(shots, 'construction-site-information.png') });

    await sheet.locator('[data-sheet-tab-button="profitability"]').click();
    const table = sheet.locator('[data-site-profitability]');
    await table.waitFor();
    expect((await table.locator('[data-amount]').allTextContents()).map(spaces)).toEqual(['0,00 €', '0,00 €', '0,00 €']);
    expect((await table.locator('[data-margin]').allTextContents()).map(spaces)).toEqual(['0,00 %', '0,00 %', '0,00 %']);
    expect(await table.locator('[data-labour-time]').textContent()).toBe('-');
    if (shots) await page.screenshot({ path: path.join(shots, 'construction-site-profitability.png') });

    await sheet.locator('[data-sheet-tab-button="related"]').click();
    const related = sheet.locator(`[data-site-related="${site}"]`);
    await related.getByText('Devis', { exact: true }).first().waitFor();
    await related.getByText('RDV', { exact: true }).first().click();
    await related.getByText('Visite de chantier').first().waitFor();
    expect(await related.getByText('Pose', { exact: true }).count()).toBe(0);
    await related.getByText('Interventions', { exact: true }).first().click();
    await related.getByText('Pose', { exact: true }).first().waitFor();
    expect(await related.getByText('Visite de chantier').count()).toBe(0);
    if (shots) await page.screenshot({ path: path.join(shots, 'construction-site-related.png') });
  });

  async function openSite(id: string): Promise<Locator> {
    await page.evaluate((i) => (globalThis as W).salesPieces.load('constructionSite', [i]), id);
    await page.evaluate((i) => (globalThis as W).screens.openSheet('constructionSite', i), id);
    const sheet = page.locator(`[data-entity-sheet="constructionSite-${id}"]`);
    await sheet.waitFor();
    await sheet.getByText('Planification').first().waitFor();
    return sheet;
  }
  const updateSite = (id: string, values: Rec) =>
    page.evaluate(([i, v]) => (globalThis as W).screens.update('constructionSite', i as string, v as Rec), [id, values] as const);

  it('locks the number once saved, "Terminé" until both actual dates are set, and those dates once finished', async () => {
    const site = await serverCreate('constructionSite', { ConstructionSiteNumber: `CH-${uid()}`, Label: 'Verrous', Finished: false });
    const sheet = await openSite(site);
    const field = (name: string) => sheet.locator(`[data-field="${name}"]`).first();
    const locked = async (name: string) => field(name).locator('input').first().evaluate((el: HTMLInputElement) => el.readOnly || el.getAttribute('aria-readonly') === 'true');
    expect(await locked('ConstructionSiteNumber')).toBe(true);
    expect(await field('ConstructionSiteNumber').getAttribute('title')).toBe("Le numéro de chantier ne se saisit qu'à la création");
    expect(await locked('Finished')).toBe(true);
    expect(await field('Finished').getAttribute('title')).toBe('Renseignez les dates réelles de début et de fin pour terminer le chantier');
    expect(await locked('ActualStartDate')).toBe(false);

    // One date is not enough; both free the box, and ticking it fixes the dates.
    await updateSite(site, { ActualStartDate: '2026-03-02T00:00:00' });
    await expect.poll(() => locked('Finished')).toBe(true);
    await updateSite(site, { ActualEndDate: '2026-03-20T00:00:00' });
    await expect.poll(() => locked('Finished')).toBe(false);
    expect(await field('Finished').getAttribute('title')).toBeNull();
    await field('Finished').locator('input').check();
    await expect.poll(() => locked('ActualStartDate')).toBe(true);
    expect(await locked('ActualEndDate')).toBe(true);
    expect(await field('ActualEndDate').getAttribute('title')).toBe('Chantier terminé : les dates réelles sont figées');
    if (shots) await page.screenshot({ path: path.join(shots, 'construction-site-locks.png') });
    await page.evaluate((i) => (globalThis as W).salesPieces.revert('constructionSite', i), site);
  });

  it('totals its quotations\' lines (a composite by its components) and shows the paying client', async () => {
    const payer = (await page.evaluate(() => (globalThis as W).salesPieces.fetch('client', 20))).find((c) => c.SiteId)!;
    const site = await serverCreate('constructionSite', { ConstructionSiteNumber: `CH-${uid()}`, Label: 'Rentabilité', Finished: false, PayingClientId: payer.Id });
    const q = await savedQuotation({ ConstructionSiteId: site });
    const composite = crypto.randomUUID();
    const cache = (values: Rec) => page.evaluate((v) => (globalThis as W).salesPieces.cache('quotationLine', v), values);
    await cache({ Id: crypto.randomUUID(), QuotationId: q, ParentId: null, Level: 0, Position: 'a0', Type: 'P', Label: 'Radiateur', Quantity: 1, NetPrice: 100, SalePrice: 100, Amount: 100, CostPrice: 80, PurchasePrice: 80 });
    // The composite's own prices are those of its components: only these count.
    await cache({ Id: composite, QuotationId: q, ParentId: null, Level: 0, Position: 'a1', Type: 'O', Label: 'Kit', Quantity: 1, NetPrice: 999, SalePrice: 999, Amount: 999, CostPrice: 999, PurchasePrice: 999 });
    await cache({ Id: crypto.randomUUID(), QuotationId: q, ParentId: composite, Level: 1, Position: 'a1a0', Type: 'P', Label: 'Vanne', Quantity: 2, NetPrice: 50, SalePrice: 50, Amount: 100, CostPrice: 40, PurchasePrice: 40 });
    const sheet = await openSite(site);
    // The paying client's panel follows the client's main site.
    const panel = sheet.locator('[data-client-info-panel]');
    await panel.locator('[data-site-client-info]').first().waitFor();
    if (shots) await page.screenshot({ path: path.join(shots, 'construction-site-paying-client.png') });
    await expect.poll(async () => spaces(await panel.locator('[data-panel-slot="site"]').textContent()).replace('Site principal', '').trim() !== '').toBe(true);
    await sheet.locator('[data-sheet-tab-button="profitability"]').click();
    const table = sheet.locator('[data-site-profitability]');
    await table.waitFor();
    const pieces = table.locator('[data-total-row="pieces"]');
    await expect.poll(async () => spaces(await pieces.locator('[data-amount]').textContent())).toBe('200,00 €');
    expect(spaces(await pieces.locator('[data-margin]').textContent())).toBe('25,00 %');
    expect(spaces(await table.locator('[data-total-row="total"] [data-amount]').textContent())).toBe('200,00 €');
    if (shots) await page.screenshot({ path: path.join(shots, 'construction-site-profitability-lines.png') });
  });

  it('"Architecte" suggests the names used on other sites', async () => {
    const name = `Cabinet ${uid()}`;
    await serverCreate('constructionSite', { ConstructionSiteNumber: `CH-${uid()}`, Label: 'Autre', Finished: false, Architect: name });
    const sheet = await openSite(await serverCreate('constructionSite', { ConstructionSiteNumber: `CH-${uid()}`, Label: 'Suggestions', Finished: false }));
    const input = sheet.locator('[data-field="Architect"] input').first();
    await input.click();
    await input.pressSequentially(name.slice(0, 11));
    const list = page.locator('[data-suggestions]');
    await list.getByText(name, { exact: true }).waitFor();
    await list.getByText(name, { exact: true }).click();
    expect(await input.inputValue()).toBe(name);
  });
});
