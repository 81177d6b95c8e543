// The sales pieces in Debian's Chromium against the devserver, on the sales harness page: the
// client and site panel of a quotation (resolution, restrictions, the blocked client, revert),
// the client information tab and the site client's cards, references and aids, the general
// tab's salesperson and technician questions, the lines sidebar and line editor, and the line
// commands with what they ask of the server (request log). With VORLANE_SCREENS_DIR set,
// screenshots of the panel, the general tab and the sidebar go there. Build the native
// devserver first.
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import type { Locator, Page } from 'playwright-core';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { openScreensWorkspace, type ScreensWindow, type ScreensWorkspace } from './support/screensWorkspace';

type Rec = Record<string, unknown>;
type Pieces = {
  openQuotation(id: string, readOnly?: boolean): void;
  lines(quotationId: string): Rec[];
  addContractLines(quotationId: string, contractId: string, withDevices: boolean): Promise<number>;
  addLinesFromQuotation(quotationId: string, sourceId: string, lineIds: string[]): number;
  recompute(quotationId: string, options?: Rec): Promise<void>;
  load(endpoint: string, ids: string[]): Promise<unknown>;
  requestFocus(entityType: string, entityId: string, lineId: string): void;
  focusRequest(): Rec | null;
  fetch(endpoint: string, pageSize: number): Promise<Rec[]>;
  save(endpoint: string, id: string): Promise<unknown>;
  revert(endpoint: string, id: string): void;
  reset(endpoint: string): void;
  cache(endpoint: string, record: Rec): boolean;
  setParameter(key: string, value: unknown): void;
};
type Screens = ScreensWindow['screens'] & {
  firstId(endpoint: string): Promise<string | null>;
  createLocal(endpoint: string, values: Rec): string;
  isDeleted(endpoint: string, id: string): boolean;
};
type W = typeof globalThis & { salesPieces: Pieces; screens: Screens };

const shots = process.env.VORLANE_SCREENS_DIR;
let workspace: ScreensWorkspace;
let page: Page;
let agencyId: string;
let clientTypeId: string;
// Made before any panel shows: the page reads the informing states once while it lives.
const informingLabel = `Signé ${Math.random().toString(36).slice(2, 8)}`;
let informingState: string;

beforeAll(async () => {
  if (shots) mkdirSync(shots, { recursive: true });
  workspace = await openScreensWorkspace({ harness: 'salesPieces' });
  page = workspace.page;
  agencyId = (await page.evaluate(() => (globalThis as W).screens.firstId('agency')))!;
  clientTypeId = await workspace.create('clientType', { Label: 'Occupant' });
  informingState = await workspace.create('quotationState', { Label: informingLabel, InformClient: true });
}, 180_000);
afterAll(async () => {
  await workspace?.close();
});
// A test leaves no message box open: it would cover the next one's buttons.
afterEach(async () => {
  const boxes = page.locator('[role="dialog"][aria-modal="true"]');
  const left = await boxes.allTextContents();
  for (let i = 0; i < left.length; i++) await boxes.last().getByRole('button').last().click();
  expect(left).toEqual([]);
});

const uid = () => Math.random().toString(36).slice(2, 8);
const create = (endpoint: string, values: Rec) => workspace.create(endpoint, values);
const record = (endpoint: string, id: string) => page.evaluate(([e, i]) => (globalThis as W).screens.record(e!, i!), [endpoint, id]);
const update = (endpoint: string, id: string, values: Rec) =>
  page.evaluate(([e, i, v]) => (globalThis as W).screens.update(e as string, i as string, v as Rec), [endpoint, id, values] as const);
const createLocal = (endpoint: string, values: Rec) =>
  page.evaluate(([e, v]) => (globalThis as W).screens.createLocal(e as string, v as Rec), [endpoint, values] as const);

const CLIENT = { UnderContract: false, BlockInput: false, IsProspect: false, ToNotRemind: false, NoMail: false, NoDocumentInMail: false };
const LINK = { EntryDate: '2025-01-01T00:00:00', PieceMaintenance: false, LabourMaintenance: false, TravelMaintenance: false, PieceRepair: false, LabourRepair: false, TravelRepair: false, Notice: false, Quotation: false };
async function newClient(lastName: string, values: Rec = {}) {
  const person = await create('physicalEntity', { LastName: lastName });
  return create('client', { ...CLIENT, AgencyId: agencyId, PhysicalEntityId: person, ...values });
}
const newLink = (clientId: string, siteId: string) => create('siteClient', { ...LINK, ClientTypeId: clientTypeId, ClientId: clientId, SiteId: siteId });

/** A demo quotation (saved, with lines), opened in the harness. */
async function openQuotation(id: string, readOnly = false) {
  await page.evaluate(([i, r]) => (globalThis as W).salesPieces.openQuotation(i as string, r as boolean), [id, readOnly] as const);
  const piece = page.locator(`[data-piece="quotation"][data-quotation-id="${id}"][data-read-only="${readOnly}"]`);
  await piece.waitFor();
  await expect.poll(() => record('quotation', id).then((q) => q?.Id)).toBe(id);
  return piece;
}
async function demoQuotations(): Promise<Rec[]> {
  return page.evaluate(() => (globalThis as W).salesPieces.fetch('quotation', 20));
}

const slot = (scope: Locator, name: 'client' | 'site') => scope.locator(`[data-panel-slot="${name}"]`);
const list = () => page.locator('[data-combobox-list]');
async function optionTexts(scope: Locator, search: string): Promise<string[]> {
  await scope.locator('[data-combobox]').click();
  await list().locator('input').first().fill(search);
  await page.waitForTimeout(500);
  const texts = (await list().locator('[role="option"]').allTextContents()).map((t) => t.trim());
  await page.keyboard.press('Escape');
  return texts;
}
async function choose(scope: Locator, search: string, text = search) {
  await scope.locator('[data-combobox]').click();
  await list().locator('input').first().fill(search);
  await list().locator('[role="option"]', { hasText: text }).first().click();
}
/** The clear option ("--") heads the list once something is listed: a search brings something. */
async function clear(scope: Locator, search: string) {
  await scope.locator('[data-combobox]').click();
  await list().locator('input').first().fill(search);
  await list().locator('[role="option"]', { hasText: '--' }).first().click();
}

describe('the client and site panel', () => {
  let quotation: string;
  const tag = uid();
  const names = { a: `${tag}alpha`, b: `${tag}bravo`, blocked: `${tag}bloque` };
  let mainSite: string, shared: string, clientA: string, clientB: string, blocked: string;
  let linkMain: string, linkSharedA: string, linkSharedB: string;
  beforeAll(async () => {
    mainSite = await create('site', { Name: `Principal ${tag}` });
    shared = await create('site', { Name: `Partage ${tag}` });
    clientA = await newClient(names.a, { SiteId: mainSite });
    clientB = await newClient(names.b, { SiteId: shared });
    blocked = await newClient(names.blocked, { BlockInput: true });
    linkSharedA = await newLink(clientA, shared);
    linkMain = await newLink(clientA, mainSite);
    linkSharedB = await newLink(clientB, shared);
    await newLink(blocked, await create('site', { Name: `Bloque ${tag}` }));
    quotation = String((await demoQuotations())[0]!.Id);
  });

  it('resolves site then client to the pair, a client alone to its main site, and a site of two clients to nothing', async () => {
    const piece = await openQuotation(quotation);
    const panel = piece.locator('[data-client-info-panel]');
    await clear(slot(panel, 'client'), tag);
    await expect.poll(async () => (await record('quotation', quotation))?.SiteClientId ?? null).toBeNull();
    // A site with two clients: nothing written, the site kept, only its two clients offered.
    await clear(slot(panel, 'site'), `Partage ${tag}`);
    await choose(slot(panel, 'site'), `Partage ${tag}`);
    await page.waitForTimeout(800);
    expect((await record('quotation', quotation))?.SiteClientId ?? null).toBeNull();
    expect(await slot(panel, 'site').textContent()).toContain(`Partage ${tag}`);
    const offered = (await optionTexts(slot(panel, 'client'), tag)).filter((t) => t.includes(tag));
    expect(offered.map((t) => (t.includes(names.a) ? 'a' : t.includes(names.b) ? 'b' : t)).sort()).toEqual(['a', 'b']);
    await choose(slot(panel, 'client'), names.a);
    await expect.poll(async () => (await record('quotation', quotation))?.SiteClientId).toBe(linkSharedA);
    // A client chosen alone: its link at its main site (not its first, at the shared site).
    await clear(slot(panel, 'client'), tag);
    await clear(slot(panel, 'site'), `Partage ${tag}`);
    await choose(slot(panel, 'client'), names.a);
    await expect.poll(async () => (await record('quotation', quotation))?.SiteClientId).toBe(linkMain);
    if (shots) await panel.screenshot({ path: path.join(shots, 'site-client-panel.png') });
    void linkSharedB;
  });

  it('refuses a client blocked for input with "Ce client est bloqué en saisie." and clears SiteClientId', async () => {
    const piece = await openQuotation(quotation);
    const panel = piece.locator('[data-client-info-panel]');
    await choose(slot(panel, 'client'), names.blocked);
    await page.getByText('Ce client est bloqué en saisie.').waitFor();
    await page.getByRole('button', { name: 'OK' }).click();
    await expect.poll(async () => (await record('quotation', quotation))?.SiteClientId ?? null).toBeNull();
  });

  it('a revert drops a pending choice and shows the saved client-at-site again', async () => {
    const saved = String((await demoQuotations())[1]!.Id);
    const piece = await openQuotation(saved);
    const panel = piece.locator('[data-client-info-panel]');
    const before = String((await record('quotation', saved))?.SiteClientId);
    await page.evaluate((i) => (globalThis as W).salesPieces.load('siteClient', [i]), before);
    const savedSite = String((await record('siteClient', before))?.SiteId);
    const savedClient = await record('client', String((await record('siteClient', before))?.ClientId));
    const reference = String(savedClient?.Reference);
    // The client cleared, the site kept: a choice pending on the site alone.
    await clear(slot(panel, 'client'), reference);
    await expect.poll(() => slot(panel, 'client').textContent()).not.toContain(reference);
    await page.evaluate((i) => (globalThis as W).salesPieces.revert('quotation', i), saved);
    await expect.poll(async () => (await record('quotation', saved))?.SiteClientId).toBe(before);
    const site = await record('site', savedSite);
    await expect.poll(() => slot(panel, 'site').textContent()).toContain(String(site?.Name ?? ''));
    await expect.poll(() => slot(panel, 'client').textContent()).toContain(reference);
  });
});

describe('the client information tab and the cards', () => {
  const tag = uid();
  let quotation: string;
  let client: string;
  let link: string;
  beforeAll(async () => {
    const site = await create('site', { Name: `Infos ${tag}` });
    client = await newClient(`Infos${tag}`, { SiteId: site, Balance: -12.5 });
    link = await newLink(client, site);
    for (const d of ['Fuite au compteur', 'Chaudière bruyante'])
      await create('anomaly', { ClientId: client, Description: d, Processed: false, BlockAppointment: false });
    await create('anomaly', { ClientId: client, Description: 'Traitée', Processed: true, BlockAppointment: false });
    const own = String((await demoQuotations())[3]!.Id);
    await workspace.hook('act-as', { userId: workspace.userId, entity: 'quotation', method: 'PATCH', body: [{ Id: own, SiteClientId: link, QuotationStateId: informingState }] });
    quotation = String((await demoQuotations())[4]!.Id);
  });

  it('shows "Ce client a 2 anomalies non traitées" with both descriptions, the balance -12,50 € in the error colour and "Devis <state>"', async () => {
    const piece = await openQuotation(quotation);
    await update('quotation', quotation, { SiteClientId: link });
    const tab = piece.locator('[data-site-client-info]');
    const anomalies = tab.locator('[data-untreated-anomalies]');
    await expect.poll(() => anomalies.textContent()).toBe('Ce client a 2 anomalies non traitées');
    expect((await anomalies.getAttribute('title'))!.split('\n').sort()).toEqual(['Chaudière bruyante', 'Fuite au compteur']);
    const balance = tab.getByText('-12,50\u00a0€');
    await balance.waitFor();
    expect(await balance.getAttribute('class')).toContain('text-error');
    await expect.poll(() => tab.locator('[data-informing-quotation]').textContent()).toBe(`Devis ${informingLabel}`);
    if (shots) await piece.locator('[data-quotation-general]').screenshot({ path: path.join(shots, 'quotation-general-tab.png') });
  });

  it('cards: 1 234,50 €, today\'s appointment at 14:30 first and the one without start last, durations, the park without the device that left', async () => {
    const site = String((await record('siteClient', link))?.SiteId);
    const contractType = await create('contractType', { Label: `Type ${tag}` });
    await create('contract', { SiteClientId: link, AgencyId: agencyId, ContractNumber: `CT-${tag}`, ContractTypeId: contractType, AmountIncludingTax: 1234.5, CreationDate: '2025-01-01', Active: true, MaintenanceDone: false, InvoicedMaintenance: false, PrintedProposal: false, InvoiceIfMaintenance: false, PrintedRenewal: false });
    const today = await page.evaluate(() => {
      const d = new Date();
      return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
    });
    const typeId = String((await page.evaluate(() => (globalThis as W).screens.firstId('interventionType')))!);
    const slotId = String((await page.evaluate(() => (globalThis as W).screens.firstId('timeSlot')))!);
    const appointment = (values: Rec) =>
      page.evaluate((v) => (globalThis as W).salesPieces.cache('appointment', v), values);
    await appointment({ Id: crypto.randomUUID(), SiteClientId: link, AppointmentNumber: `SANS-${tag}`, StartDatetime: null, Duration: '90', InterventionTypeId: typeId, TimeSlotId: slotId });
    await appointment({ Id: crypto.randomUUID(), SiteClientId: link, AppointmentNumber: `AUJ-${tag}`, StartDatetime: `${today}T14:30:00`, Duration: '01:30:00', InterventionTypeId: typeId, TimeSlotId: slotId });
    const kept = await create('device', { SiteId: site, SerialNumber: `KEEP-${tag}`, UnderActiveContract: false, Obsolete: false });
    const gone = await create('device', { SiteId: site, SerialNumber: `GONE-${tag}`, UnderActiveContract: false, Obsolete: false });
    await create('siteDevice', { SiteId: site, DeviceId: kept, EntryDate: '2025-01-01' });
    await create('siteDevice', { SiteId: site, DeviceId: kept, EntryDate: '2025-02-01' });
    await create('siteDevice', { SiteId: site, DeviceId: gone, EntryDate: '2025-01-01', ExitDate: '2025-06-01' });

    const piece = await openQuotation(quotation);
    await update('quotation', quotation, { SiteClientId: link });
    const panel = piece.locator('[data-client-info-panel]');
    await panel.locator('[data-panel-tab="contrats"]').click();
    const contract = panel.locator('[data-card="contract"]', { hasText: `CT-${tag}` });
    await expect.poll(() => contract.textContent()).toContain('1\u202f234,50\u00a0€');
    await panel.locator('[data-panel-tab="rdvs"]').click();
    const cards = panel.locator('[data-card="appointment"]');
    await expect.poll(() => cards.count()).toBeGreaterThanOrEqual(2);
    const [d, m, y] = [today.slice(8, 10), today.slice(5, 7), today.slice(0, 4)];
    const first = cards.filter({ hasText: `AUJ-${tag}` });
    expect(await first.locator('[data-card-date]').textContent()).toBe(`${d}/${m}/${y}`);
    expect(await first.locator('[data-card-time]').textContent()).toBe('14:30');
    expect(await first.textContent()).toContain('Durée 01:30');
    const last = cards.last();
    expect(await last.textContent()).toContain(`SANS-${tag}`);
    expect(await last.locator('[data-card-date]').textContent()).toBe('—');
    expect(await last.locator('[data-card-time]').textContent()).toBe('—');
    expect(await last.textContent()).toContain('Durée 90');
    await panel.locator('[data-panel-tab="parc"]').click();
    const devices = panel.locator('[data-card="device"]');
    await expect.poll(() => devices.filter({ hasText: `KEEP-${tag}` }).count()).toBe(1);
    expect(await devices.filter({ hasText: `GONE-${tag}` }).count()).toBe(0);
  });
  it('the own client is offered as payer with no paying link on the site, and "Aucun payeur configuré pour ce site." shows only when even that is missing', async () => {
    const piece = await openQuotation(quotation);
    await update('quotation', quotation, { SiteClientId: link });
    const contact = piece.locator('[data-quotation-contact]');
    const payer = contact.locator('[data-field="PayingClientId"]');
    await expect.poll(async () => (await optionTexts(payer, `Infos${tag}`)).some((t) => t.includes(`Infos${tag}`))).toBe(true);
    expect(await contact.locator('[data-no-payer]').count()).toBe(0);
    // A site's link without a client of its own and no paying client on that site: no payer at all.
    const lone = `sans-client-${tag}`;
    await page.evaluate((id) => (globalThis as W).salesPieces.cache('siteClient', { Id: id, SiteId: `site-${id}`, ClientId: null, PayingClientNumber: null }), lone);
    await update('quotation', quotation, { SiteClientId: lone });
    await expect.poll(() => contact.locator('[data-no-payer]').textContent()).toBe('Aucun payeur configuré pour ce site.');
    await update('quotation', quotation, { SiteClientId: link });
    await expect.poll(() => contact.locator('[data-no-payer]').count()).toBe(0);
  });
});

describe('references and aids', () => {
  let quotation: string;
  beforeAll(async () => {
    quotation = String((await demoQuotations())[5]!.Id);
  });

  it('two spaces typed and left create nothing; clearing a saved reference marks it deleted', async () => {
    const saved = await create('reference', { QuotationId: quotation, IsExternal: true, Label: 'BC-2026-77' });
    const piece = await openQuotation(quotation);
    const yours = piece.locator('[data-references="yours"]');
    await expect.poll(() => yours.locator('input').count()).toBe(2);
    const rows = () => page.evaluate((q) => (globalThis as W).screens.rows('reference', 'QuotationId', q), quotation);
    const before = await rows();
    const empty = yours.locator('input').last();
    await empty.fill('  ');
    await empty.press('Tab');
    await page.waitForTimeout(300);
    expect(await rows()).toBe(before);
    const existing = yours.locator('input').first();
    expect(await existing.inputValue()).toBe('BC-2026-77');
    await existing.fill('');
    await existing.press('Tab');
    await expect.poll(() => page.evaluate((i) => (globalThis as W).screens.isDeleted('reference', i), saved)).toBe(true);
  });

  it('a BonusType matching no aid stays as placeholder', async () => {
    await create('bonus', { QuotationId: quotation, BonusType: 'Prime disparue', Amount: 300 });
    const piece = await openQuotation(quotation);
    const row = piece.locator('[data-bonus-line]').filter({ has: page.locator('[data-combobox]') }).first();
    await row.waitFor();
    expect(await row.locator('[data-combobox]').textContent()).toContain('Prime disparue');
  });
});

describe('the general tab pushes the salesperson and the technician onto the lines', () => {
  let quotation: string;
  let salespeople: string[];
  let technicians: string[];
  beforeAll(async () => {
    quotation = String((await demoQuotations())[6]!.Id);
    const ids = async (endpoint: string) =>
      page.evaluate(async (e) => (await (globalThis as W).salesPieces.fetch(e, 5)).map((r) => String(r.Id)), endpoint);
    salespeople = await ids('salesperson');
    technicians = await ids('technician');
    if (salespeople.length < 2) salespeople.push(await create('salesperson', { Name: `Vendeur ${uid()}` }), await create('salesperson', { Name: `Vendeur ${uid()}` }));
  });

  it('a new salesperson asks once; client and salesperson together ask nothing; the technician alone asks the technician question', async () => {
    const piece = await openQuotation(quotation);
    await expect.poll(async () => (await page.evaluate((q) => (globalThis as W).salesPieces.lines(q), quotation)).length).toBeGreaterThan(0);
    const current = await record('quotation', quotation);
    const other = salespeople.find((s) => s !== current?.SalespersonId)!;
    await update('quotation', quotation, { SalespersonId: other });
    await page.getByText('Mettre à jour le commercial et les commissions sur toutes les lignes ?').waitFor();
    expect(await page.getByText('Mettre à jour le commercial et les commissions sur toutes les lignes ?').count()).toBe(1);
    await page.getByRole('button', { name: 'Confirmer' }).click();
    await expect.poll(async () => (await page.evaluate((q) => (globalThis as W).salesPieces.lines(q), quotation)).every((l) => l.SalespersonId === other)).toBe(true);

    const link = await newLink(await newClient(`Ensemble${uid()}`), await create('site', { Name: `Ensemble ${uid()}` }));
    await update('quotation', quotation, { SiteClientId: link, SalespersonId: salespeople.find((s) => s !== other)! });
    await page.waitForTimeout(600);
    expect(await page.locator('[role="dialog"][aria-modal="true"]').count()).toBe(0);

    const tech = technicians.find((x) => x !== (current?.TechnicianId ?? null))!;
    await update('quotation', quotation, { TechnicianId: tech });
    await page.getByText('Mettre à jour le technicien sur toutes les lignes ?').waitFor();
    expect(await page.getByText('Mettre à jour le commercial', { exact: false }).count()).toBe(0);
    await page.getByRole('button', { name: 'Annuler' }).click();
    void piece;
  });

  it('without client-at-site the device and collective-contract selects list every record', async () => {
    const piece = await openQuotation(quotation);
    const serial = `LIBRE-${uid()}`;
    const otherSite = await create('site', { Name: `Ailleurs ${uid()}` });
    await create('device', { SiteId: otherSite, SerialNumber: serial, UnderActiveContract: false, Obsolete: false });
    // A collective contract of another client: out of the list while the quotation has a client.
    const contractName = `Collectif ${uid()}`;
    const otherClient = await newClient(`Autre ${uid()}`);
    await create('collectiveContract', {
      ...Object.fromEntries(['InvoiceByGroup', 'InvoiceByService', 'InvoiceByVat', 'InvoiceByAccomodationDetail', 'Obsolete', 'ShowTotalByReference', 'ShowCommentOvrek', 'NoReviewLowerPrice', 'InitialPriceList', 'WithOnCallDuty', 'TotalGuarantee', 'SmallPieceGuarantee', 'Renewable', 'InsertPdf', 'PrintInvoiceWithoutDetail'].map((f) => [f, false])),
      AgencyId: agencyId,
      ClientId: otherClient,
      Duration: 12,
      CollectiveContractNumber: `CC-${uid()}`,
      CollectiveContractName: contractName,
    });
    const device = piece.locator('[data-quotation-info] [data-field="DeviceId"]');
    const collective = piece.locator('[data-quotation-info] [data-field="CollectiveContractId"]');
    expect((await optionTexts(device, serial.slice(0, -1))).some((t) => t.includes(serial))).toBe(false);
    expect((await optionTexts(collective, contractName)).some((t) => t.includes(contractName))).toBe(false);
    await update('quotation', quotation, { SiteClientId: null });
    expect((await optionTexts(device, serial)).some((t) => t.includes(serial))).toBe(true);
    expect((await optionTexts(collective, contractName)).some((t) => t.includes(contractName))).toBe(true);
  });
});

describe('the sidebar and the line editor', () => {
  let quotation: string;
  let lineId: string;
  beforeAll(async () => {
    quotation = String((await demoQuotations())[7]!.Id);
  });

  it('a double click opens "Ligne" with the editor of that line', async () => {
    const piece = await openQuotation(quotation);
    const row = piece.locator('[data-testid="quotation-lines"] td[data-item-id]').first();
    await row.waitFor();
    lineId = String(await row.getAttribute('data-item-id'));
    await row.dblclick();
    await piece.locator(`[data-line-editor="${lineId}"]`).waitFor();
    // The label's rich-text editor follows the fields, a frame later.
    await piece.locator(`[data-line-editor="${lineId}"] [data-field="RtfLabel"] .ProseMirror`).waitFor();
    expect(await piece.locator(`[data-line-editor="${lineId}"] [data-rich-text-pending]`).count()).toBe(0);
    expect(await piece.locator('[data-sidebar-tab="line"]').getAttribute('aria-selected')).not.toBe('false');
    if (shots) await piece.locator('[data-sidebar="expanded"]').screenshot({ path: path.join(shots, 'quotation-sidebar.png') });
  });

  it('a read-only quotation shows only the "Ligne" tab', async () => {
    const piece = await openQuotation(quotation, true);
    await piece.locator('[data-sidebar="expanded"]').waitFor();
    const tabs = piece.locator('[data-sidebar-tab]');
    // A single tab shows no strip: the panel shows the line tab's content alone.
    expect(await tabs.count()).toBeLessThanOrEqual(1);
    expect(await piece.locator('[data-sidebar-content]').getAttribute('data-sidebar-content')).toBe('line');
  });

  it('a margin below minimumQuoteMarginRate is bold red, none without it; an empty TotalMarginRate reddens "Montant marge"', async () => {
    const piece = await openQuotation(quotation);
    const row = piece.locator(`[data-testid="quotation-lines"] td[data-item-id="${lineId}"]`).first();
    await row.dblclick();
    const editor = piece.locator(`[data-line-editor="${lineId}"]`);
    await editor.waitFor();
    const margin = editor.locator('[data-field="MarginRate"]').first();
    const setMinimum = (value: number | null) =>
      page.evaluate((v) => (globalThis as W).salesPieces.setParameter('minimumQuoteMarginRate', v), value);
    await update('quotationLine', lineId, { MarginRate: 15 });
    await setMinimum(null);
    await page.waitForTimeout(200);
    expect(await margin.getAttribute('class')).not.toContain('text-error');
    await setMinimum(20);
    await expect.poll(() => margin.getAttribute('class')).toContain('text-error font-bold');
    await update('quotationLine', lineId, { TotalMarginRate: null });
    await expect.poll(() => editor.locator('[data-field="TotalMarginRate"]').first().getAttribute('class')).toContain('text-error');
    expect(await editor.locator('[data-margin-amount]').getAttribute('class')).toContain('text-error');
  });

  it('a comment line shows the template picker, no "Prix" and a "Sous-total" section', async () => {
    const piece = await openQuotation(quotation);
    await update('quotationLine', lineId, { Type: 'C' });
    const editor = piece.locator(`[data-line-editor="${lineId}"]`);
    await expect.poll(() => editor.getAttribute('data-line-type')).toBe('C');
    expect(await editor.locator('[data-comment-template-picker]').count()).toBe(1);
    expect(await editor.getByRole('heading', { name: 'Prix', exact: true }).count()).toBe(0);
    expect(await editor.getByRole('heading', { name: 'Sous-total', exact: true }).count()).toBe(1);
    await update('quotationLine', lineId, { Type: 'P' });
  });

  it('an obsolete article warns "Article obsolète." once; a purchase-price date before year 2 shows "—"', async () => {
    const piece = await openQuotation(quotation);
    const old = await create('article', { Reference: `OBS-${uid()}`, Label: 'Ancien brûleur', Type: 'P', ObsolescenceDate: '2020-01-01', PurchasePriceDate: '0001-01-01T00:00:00' });
    await update('quotationLine', lineId, { ArticleId: old });
    await page.getByText('Article obsolète.').waitFor();
    expect(await page.getByText('Article obsolète.').count()).toBe(1);
    await page.getByRole('button', { name: 'OK' }).click();
    const editor = piece.locator(`[data-line-editor="${lineId}"]`);
    await expect.poll(() => editor.locator('[data-purchase-price-date]').textContent()).toBe('—');
    await page.waitForTimeout(300);
    expect(await page.getByText('Article obsolète.').count()).toBe(0);
  });

  it('a focus request for another quotation stays in the store; one for this quotation is consumed', async () => {
    await openQuotation(quotation);
    await page.evaluate(([q, l]) => (globalThis as W).salesPieces.requestFocus('quotation', `autre-${q}`, l as string), [quotation, lineId]);
    await page.waitForTimeout(200);
    expect((await page.evaluate(() => (globalThis as W).salesPieces.focusRequest()))?.entityId).toBe(`autre-${quotation}`);
    await page.evaluate(([q, l]) => (globalThis as W).salesPieces.requestFocus('quotation', q as string, l as string), [quotation, lineId]);
    await expect.poll(() => page.evaluate(() => (globalThis as W).salesPieces.focusRequest())).toBeNull();
  });
});

describe('the line commands', () => {
  it('"Ajouter le contrat" with devices twice appends two sets after the last root line, existing keys unchanged, totals recomputed', async () => {
    const contracts = await page.evaluate(() => (globalThis as W).salesPieces.fetch('contract', 5));
    const contract = contracts[0]!;
    const quotation = String((await demoQuotations())[8]!.Id);
    const piece = await openQuotation(quotation);
    await update('quotation', quotation, { SiteClientId: contract.SiteClientId });
    await expect.poll(async () => (await page.evaluate((q) => (globalThis as W).salesPieces.lines(q), quotation)).length).toBeGreaterThan(0);
    const before = await page.evaluate((q) => (globalThis as W).salesPieces.lines(q), quotation);
    const keys = Object.fromEntries(before.map((l) => [String(l.Id), l.Position]));
    const lastRoot = before.filter((l) => !l.ParentId).map((l) => String(l.Position)).sort().pop()!;
    // Through the tool, twice; the chooser reopened keeps its choice.
    for (let i = 0; i < 2; i++) {
      await piece.locator('[data-tool="addContractLines"]').click();
      const modal = page.locator('[data-contract-modal]');
      await modal.locator('[data-contract-choice]').first().waitFor();
      if (i === 1) expect(await modal.locator(`[data-contract-choice="${String(contract.Id)}"] input`).isChecked()).toBe(true);
      await modal.locator(`[data-contract-choice="${String(contract.Id)}"]`).click();
      await modal.locator('[data-contract-modal-confirm]').click();
      await modal.waitFor({ state: 'detached' });
    }
    await expect.poll(async () => (await page.evaluate((q) => (globalThis as W).salesPieces.lines(q), quotation)).length).toBeGreaterThan(before.length);
    const after = await page.evaluate((q) => (globalThis as W).salesPieces.lines(q), quotation);
    for (const l of before) expect(after.find((x) => x.Id === l.Id)?.Position).toBe(keys[String(l.Id)]);
    const added = after.filter((l) => !(String(l.Id) in keys));
    expect(added.length % 2).toBe(0);
    expect(added.filter((l) => !l.ParentId).every((l) => String(l.Position) > lastRoot)).toBe(true);
    const total = (await record('quotation', quotation))?.TotalAmountExcludingTax;
    expect(typeof total).toBe('number');
  });

  it('a command creating no line recomputes nothing; no client-at-site says "Renseignez d\'abord un client sur le devis." titled "Lignes du devis"', async () => {
    const quotation = String((await demoQuotations())[9]!.Id);
    const piece = await openQuotation(quotation);
    await update('quotation', quotation, { TotalAmountExcludingTax: 999.99 });
    expect(await page.evaluate((q) => (globalThis as W).salesPieces.addContractLines(q, 'contrat-inconnu', true), quotation)).toBe(0);
    expect((await record('quotation', quotation))?.TotalAmountExcludingTax).toBe(999.99);
    await update('quotation', quotation, { SiteClientId: null });
    await piece.locator('[data-tool="addContractLines"]').click();
    await page.getByText("Renseignez d'abord un client sur le devis.").waitFor();
    // Titled as the drawer's lines are.
    expect(await page.getByRole('dialog').filter({ hasText: "Renseignez d'abord un client sur le devis." }).getByRole('heading').allTextContents()).toEqual(['Lignes du devis']);
    expect(await page.locator('[data-contract-modal]').count()).toBe(0);
    await page.getByRole('button', { name: 'OK' }).click();
  });

  it('lines from another quotation: a child under its selected parent keeps its key and level, others go after the last root line, invoiced values reset', async () => {
    const [target, source] = [String((await demoQuotations())[10]!.Id), String((await demoQuotations())[11]!.Id)];
    await openQuotation(target);
    const parent = await createLocal('quotationLine', { QuotationId: source, Type: 'O', Label: 'Ouvrage', Position: 'a0', Level: 0, Quantity: 1 });
    const child = await createLocal('quotationLine', { QuotationId: source, ParentId: parent, Type: 'P', Label: 'Enfant', Position: 'a0V', Level: 1, Quantity: 1, InvoicedQuantity: 2, InvoicedPercentage: 50 });
    const orphan = await createLocal('quotationLine', { QuotationId: source, ParentId: 'absent', Type: 'P', Label: 'Orphelin', Position: 'b5', Level: 1, Quantity: 1 });
    const before = await page.evaluate((q) => (globalThis as W).salesPieces.lines(q), target);
    const lastRoot = before.filter((l) => !l.ParentId).map((l) => String(l.Position)).sort().pop()!;
    const made = await page.evaluate(([t, s, ids]) => (globalThis as W).salesPieces.addLinesFromQuotation(t as string, s as string, ids as string[]), [target, source, [parent, child, orphan]] as [string, string, string[]]);
    expect(made).toBe(3);
    const after = await page.evaluate((q) => (globalThis as W).salesPieces.lines(q), target);
    const copies = after.filter((l) => !before.some((b) => b.Id === l.Id));
    const byLabel = Object.fromEntries(copies.map((l) => [String(l.Label), l]));
    expect(byLabel.Enfant!.ParentId).toBe(byLabel.Ouvrage!.Id);
    expect([byLabel.Enfant!.Position, byLabel.Enfant!.Level]).toEqual(['a0V', 1]);
    expect([byLabel.Enfant!.InvoicedQuantity, byLabel.Enfant!.InvoicedPercentage]).toEqual([0, 0]);
    for (const root of [byLabel.Ouvrage!, byLabel.Orphelin!]) {
      expect(root.ParentId ?? null).toBeNull();
      expect(root.Level).toBe(0);
      expect(String(root.Position) > lastRoot).toBe(true);
    }
    expect(await page.evaluate(([t, ids]) => (globalThis as W).salesPieces.addLinesFromQuotation(t as string, t as string, ids as string[]), [target, before.map((l) => String(l.Id))] as const)).toBe(0);
  });

  it('recompute asks once for the lines\' articles and once for the two VAT records, then the totals follow', async () => {
    const quotation = String((await demoQuotations())[12]!.Id);
    await openQuotation(quotation);
    await expect.poll(async () => (await page.evaluate((q) => (globalThis as W).salesPieces.lines(q), quotation)).length).toBeGreaterThan(0);
    const vats = (await page.evaluate(() => (globalThis as W).salesPieces.fetch('vat', 2))).map((v) => String(v.Id));
    // Articles and VAT records not yet held, so that each load reaches the server.
    await page.evaluate(() => ['article', 'vat'].forEach((e) => (globalThis as W).salesPieces.reset(e)));
    await workspace.clearRequestLog();
    await page.evaluate(([q, s, n]) => (globalThis as W).salesPieces.recompute(q as string, { replaceVat: true, vatSourceId: s, vatNewId: n }), [quotation, vats[0], vats[1]] as const);
    // One page of 500 by id each (labels shown elsewhere ask for their records on their own).
    const log = (await workspace.requestLog()).filter((r) => r.method === 'POST' && /\/(article|vat)\/fetch/.test(r.path) && /"PageSize":500/.test(String(r.body)));
    expect(log.filter((r) => r.path.includes('/article/fetch'))).toHaveLength(1);
    expect(log.filter((r) => r.path.includes('/vat/fetch'))).toHaveLength(1);
    expect(JSON.stringify(log.find((r) => r.path.includes('/vat/fetch'))!.body)).toContain(vats[0]);
    expect(typeof (await record('quotation', quotation))?.TotalAmountExcludingTax).toBe('number');
  });

  it('work completion with every field empty stores four nulls, today, the current user, then saves once; the stamp shows the user without asking the server', async () => {
    const quotation = String((await demoQuotations())[13]!.Id);
    const piece = await openQuotation(quotation);
    await workspace.clearRequestLog();
    await piece.locator('[data-tool="workCompletion"]').click();
    const dialog = page.locator('[data-work-completion]');
    await dialog.waitFor();
    await dialog.locator('[data-work-completion-confirm]').click();
    await expect.poll(async () => (await record('quotation', quotation))?.QualityControlUserId).toBe(workspace.userId);
    const q = (await record('quotation', quotation))!;
    expect([q.QualityControlDate, q.WorkReceiptProtocol, q.WorkWarrantyEnd, q.QualityControlObservation]).toEqual([null, null, null, null]);
    const today = await page.evaluate(() => {
      const d = new Date();
      return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
    });
    expect(String(q.QualityControlEntry).slice(0, 10)).toBe(today);
    await expect.poll(async () => (await workspace.requestLog()).filter((r) => r.method === 'PATCH' && /quotation/i.test(r.path)).length).toBe(1);
    const stamp = piece.locator('[data-quality-stamp] [data-user-stamp-name]');
    await expect.poll(() => stamp.textContent()).toBe('claire.martin');
    expect((await workspace.requestLog()).filter((r) => r.path.includes('User/informations'))).toEqual([]);
  });

  it('the card of a disconnected user shows "Hors ligne"', async () => {
    const other = '0b5e3f1a-6c1d-4e2a-9f00-0000000000a2';
    await page.route(`**/User/informations/${other}`, (route) =>
      route.fulfill({ status: 200, contentType: 'application/json', body: JSON.stringify({ Id: other, Username: 'julien.bernard', Email: 'julien.bernard@thermiservice.fr', GroupId: 2, LastLoginAt: '2026-12-01T08:15:00', IsConnected: false }) }),
    );
    const quotation = String((await demoQuotations())[14]!.Id);
    const piece = await openQuotation(quotation);
    await update('quotation', quotation, { QualityControlUserId: other, QualityControlEntry: '2026-12-01' });
    const stamp = piece.locator('[data-quality-stamp]');
    await expect.poll(() => stamp.textContent()).toContain('julien.bernard le 01/12/2026');
    await stamp.locator('[data-user-stamp-name]').click();
    const card = page.locator('[data-user-card]');
    await expect.poll(() => card.locator('[data-user-presence]').textContent()).toBe('Hors ligne');
    expect(await card.textContent()).toContain('01/12/2026 08:15');
    await page.keyboard.press('Escape');
    await card.waitFor({ state: 'detached' });
    await page.unroute(`**/User/informations/${other}`);
  });
});

describe('the quotation sheet', () => {
  it('shows "Devis N°<number>", the handle\'s name or "Nouveau devis", "Type non défini" and the four totals, and opens its lines', async () => {
    const quotation = (await demoQuotations())[2]!;
    const id = String(quotation.Id);
    await page.evaluate((i) => (globalThis as W).screens.openSheet('quotation', i), id);
    const sheet = page.locator(`[data-entity-sheet="quotation-${id}"]`);
    await sheet.waitFor();
    await expect.poll(() => sheet.textContent()).toContain(`Devis N°${String(quotation.QuotationNumber)}`);
    const handle = sheet.locator('[data-quotation-drawer-handle]');
    expect(await handle.locator('[data-handle-name]').textContent()).toBe(typeof quotation.Name === 'string' && quotation.Name ? quotation.Name : 'Nouveau devis');
    if (!quotation.SaleTypeId) expect(await handle.locator('[data-handle-sale-type]').textContent()).toBe('Type non défini');
    expect(await handle.locator('[data-handle-total]').allTextContents()).toHaveLength(4);
    expect(await handle.locator('[data-handle-total="drawer.totalHT"]').textContent()).toContain('H.T.');
    await handle.locator('[data-drawer-toggle]').click();
    const row = sheet.locator('[data-testid="quotation-lines"] td[data-item-id]').first();
    await row.waitFor();
    const lineId = String(await row.getAttribute('data-item-id'));
    await row.dblclick();
    await sheet.locator(`[data-line-editor="${lineId}"]`).waitFor();
    if (shots) await page.screenshot({ path: path.join(shots, 'quotation-sheet-drawer.png') });
  });
});
