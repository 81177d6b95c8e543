// The appointment and call sheets in Debian's Chromium against the devserver: a new
// appointment's banner, the payers matrix of a site with several payers, the spent-time
// warning, the list's validation of a mixed selection (request log read), the duplication and
// bulk unavailability dialogs, a new appointment turned into a call, and the call sheet of a
// supplier. With VORLANE_SCREENS_DIR set, screenshots of both tabs and of the drawer go there.
// Build the native devserver first.
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import type { Locator, Page } from 'playwright-core';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { openScreensWorkspace, type ScreensWindow, type ScreensWorkspace } from './support/screensWorkspace';

type Rec = Record<string, unknown>;
type Screens = ScreensWindow['screens'] & {
  createLocal(endpoint: string, values: Rec): string;
  listAction(endpoint: string, actionId: string, id: string): Promise<void>;
  listActionDisabled(endpoint: string, actionId: string, records: Rec[]): boolean;
  firstId(endpoint: string): Promise<string | null>;
  listActionOn(endpoint: string, actionId: string, ids: string[]): Promise<void>;
  loadRecords(endpoint: string, pageSize: number): Promise<Rec[]>;
};
type W = typeof globalThis & { screens: Screens };

const shots = process.env.VORLANE_SCREENS_DIR;
let workspace: ScreensWorkspace;
let page: Page;
let siteClient: Rec;
let model: Rec;
let clients: Rec[];

const uid = () => Math.random().toString(36).slice(2, 8);

beforeAll(async () => {
  if (shots) mkdirSync(shots, { recursive: true });
  workspace = await openScreensWorkspace();
  page = workspace.page;
  // A demo appointment gives the fields a new one needs (type, time slot, agency, client at site).
  const loaded = await page.evaluate(async () => {
    const s = (globalThis as W).screens;
    const appointments = await s.loadRecords('appointment', 50);
    const links = await s.loadRecords('siteClient', 200);
    return { appointments, links, clients: await s.loadRecords('client', 30) };
  });
  model = loaded.appointments.find((a) => a.InterventionTypeId && a.TimeSlotId && a.SiteClientId && a.AgencyId && loaded.links.some((l) => l.Id === a.SiteClientId))!;
  siteClient = loaded.links.find((l) => l.Id === model.SiteClientId)!;
  clients = loaded.clients.filter((c) => c.Id !== siteClient.ClientId);
}, 180_000);
afterAll(async () => {
  await workspace?.close();
});
afterEach(async () => {
  const boxes = page.locator('[role="dialog"][aria-modal="true"]');
  const left = await boxes.allTextContents();
  for (let i = 0; i < left.length; i++) await boxes.last().getByRole('button').last().click();
  expect(left).toEqual([]);
});

async function openSheet(endpoint: string, id: string): Promise<Locator> {
  await page.evaluate(([e, i]) => (globalThis as W).screens.openSheet(e as string, i as string), [endpoint, id] as const);
  const sheet = page.locator(`[data-entity-sheet="${endpoint}-${id}"]`);
  await sheet.waitFor();
  return sheet;
}
const update = (endpoint: string, id: string, values: Rec) =>
  page.evaluate(([e, i, v]) => (globalThis as W).screens.update(e as string, i as string, v as Rec), [endpoint, id, values] as const);
const badges = (sheet: Locator) => sheet.locator('[data-sheet-banner]').first().locator('[data-sheet-badge]').allTextContents();
const dialog = () => page.locator('[role="dialog"][aria-modal="true"]').last();
/** A saved appointment of the demo client at its site, with the demo's type and time slot. */
const newAppointment = (values: Rec) =>
  workspace.create('appointment', {
    SiteClientId: model.SiteClientId, AgencyId: model.AgencyId, InterventionTypeId: model.InterventionTypeId, TimeSlotId: model.TimeSlotId, ...values,
  });
const createLocal = (endpoint: string, values: Rec) => page.evaluate(([e, v]) => (globalThis as W).screens.createLocal(e as string, v as Rec), [endpoint, values] as const);
const record = (endpoint: string, id: string) => page.evaluate(([e, i]) => (globalThis as W).screens.record(e as string, i as string), [endpoint, id] as const);
const NO_BILLING = { PayingClientNumber: 0, PieceMaintenance: false, LabourMaintenance: false, TravelMaintenance: false, PieceRepair: false, LabourRepair: false, TravelRepair: false };
const CLIENT = { UnderContract: false, BlockInput: false, IsProspect: false, ToNotRemind: false, NoMail: false, NoDocumentInMail: false };
/** A client of the demo agency, named for the searches and questions that show it. */
async function newClient(lastName: string, values: Rec = {}): Promise<string> {
  const person = await workspace.create('physicalEntity', { LastName: lastName });
  return workspace.create('client', { ...CLIENT, AgencyId: model.AgencyId, PhysicalEntityId: person, ...values });
}
/** A site of its own, one client-at-site per client given (the demo link's settings, no billing unless said). */
async function siteWith(payers: { clientId: string; values?: Rec }[]): Promise<{ site: string; links: string[] }> {
  const site = await workspace.create('site', { Name: `Site ${uid()}` });
  const { Id: _id, ...link } = siteClient;
  void _id;
  const links: string[] = [];
  for (const p of payers) links.push(await workspace.create('siteClient', { ...link, ...NO_BILLING, SiteId: site, ClientId: p.clientId, ...p.values }));
  return { site, links };
}
const list = () => page.locator('[data-combobox-list]');
async function choose(scope: Locator, search: string) {
  await scope.locator('[data-combobox]').first().click();
  await list().locator('input').first().fill(search);
  await list().locator('[role="option"]', { hasText: search }).first().click();
}
const modalCount = () => page.locator('[role="dialog"][aria-modal="true"]').count();

describe('the appointment banner', () => {
  it('a new appointment shows "Nouveau RDV", "Non planifié" and "En chantier" alone', async () => {
    const id = await page.evaluate(() => (globalThis as W).screens.createLocal('appointment', {}));
    const sheet = await openSheet('appointment', id);
    await expect.poll(() => sheet.locator('[data-sheet-title]').first().textContent()).toContain('Nouveau RDV');
    expect(await sheet.locator('[data-sheet-title]').first().locator('xpath=..').textContent()).toContain('Non planifié');
    await expect.poll(() => badges(sheet)).toEqual(['En chantier']);
    if (shots) await page.screenshot({ path: path.join(shots, 'appointment-new-general.png') });
  });
});

describe('the payers matrix and the times', () => {
  it('lists the site\'s payers by number; a click sets the paying client, a second clears it; spent time over the duration warns', async () => {
        // Two more payers of the same site: numbers 2 and 1, so the second listed first.
    const c1 = String(clients[0]!.Id);
    const c2 = String(clients[1]!.Id);
    const { Id: _id, ...link } = siteClient;
    void _id;
    await workspace.create('siteClient', { ...link, ClientId: c1, PayingClientNumber: 2, PieceRepair: true });
    await workspace.create('siteClient', { ...link, ClientId: c2, PayingClientNumber: 1, LabourRepair: true });
    const id = await newAppointment({ AppointmentNumber: `R${uid()}`, StartDatetime: '2026-03-02T08:00:00' });
    const sheet = await openSheet('appointment', id);
    const matrix = sheet.locator('[data-payers-matrix]');
    await expect.poll(() => matrix.locator('tr[data-payer-row]').evaluateAll((rows) => rows.map((r) => r.getAttribute('data-payer-row')))).toEqual(['invoice', c2, c1]);
    await matrix.locator(`tr[data-payer-row="${c1}"]`).click();
    await expect.poll(() => page.evaluate((i) => (globalThis as W).screens.record('appointment', i)?.PayingClientId, id)).toBe(c1);
    await matrix.locator(`tr[data-payer-row="${c2}"]`).click();
    await expect.poll(() => page.evaluate((i) => (globalThis as W).screens.record('appointment', i)?.PayingClientId, id)).toBe(c2);
    await matrix.locator(`tr[data-payer-row="${c2}"]`).click();
    await expect.poll(() => page.evaluate((i) => (globalThis as W).screens.record('appointment', i)?.PayingClientId ?? null, id)).toBe(null);
    if (shots) await page.screenshot({ path: path.join(shots, 'appointment-general.png') });

    await sheet.locator('[data-sheet-tab-button="retour"]').first().click();
    await update('appointment', id, { SpentTime: '02:00', Duration: '01:30' });
    await expect.poll(() => sheet.locator('[data-spent-over]').count()).toBe(1);
    expect(await sheet.locator('[data-spent-over]').textContent()).toContain('Temps passé supérieur à la durée prévue');
    if (shots) await page.screenshot({ path: path.join(shots, 'appointment-feedback.png') });
    await update('appointment', id, { SpentTime: '01:30' });
    await expect.poll(() => sheet.locator('[data-spent-over]').count()).toBe(0);
  });
});

describe('the appointment actions', () => {
  it('validating three (one validated, one without client) posts one id and says "1 rendez-vous validés."', async () => {
    const base = { AppointmentNumber: `V${uid()}`, StartDatetime: '2026-03-03T08:00:00' };
    const done = await newAppointment(base);
    await update('appointment', done, { Validated: true });
    const orphan = await page.evaluate(() => (globalThis as W).screens.createLocal('appointment', { AppointmentNumber: 'V-none' }));
    const ready = await newAppointment({ ...base, AppointmentNumber: `V${uid()}` });
    await workspace.clearRequestLog();
    await page.evaluate((ids) => (globalThis as W).screens.listActionOn('appointment', 'validate', ids), [done, orphan, ready]);
    const posts = (await workspace.requestLog()).filter((r) => r.method === 'POST' && r.path.endsWith('appointment/validate'));
    expect(posts.map((p) => JSON.parse(p.body))).toEqual([{ appointmentIds: [ready] }]);
    await expect.poll(() => dialog().textContent()).toContain('1 rendez-vous validés.');
    await dialog().getByRole('button').last().click();
  });

  it('sending to the mobile application marks all, saves one after the other and stops at a server failure, the rest marked, unsaved', async () => {
    const ids: string[] = [];
    for (let i = 0; i < 3; i++) ids.push(await newAppointment({ AppointmentNumber: `M${uid()}`, StartDatetime: '2026-03-03T10:00:00' }));
    await workspace.hook('route-outcome', { route: 'appointment', status: 500, ErrorCode: 'Panne' });
    await workspace.clearRequestLog();
    try {
      await page.evaluate((i) => (globalThis as W).screens.listActionOn('appointment', 'assignToApp', i), ids);
    } finally {
      await workspace.hook('route-outcome', { route: 'appointment', status: 0 });
    }
    await expect.poll(() => dialog().textContent()).toContain('Erreur de sauvegarde');
    await dialog().getByRole('button', { name: 'OK' }).click();
    const saves = (await workspace.requestLog()).filter((r) => r.method !== 'GET' && /\/api\/appointment$/i.test(r.path));
    expect(saves.map((r) => (JSON.parse(r.body) as Rec[]).map((a) => a.Id))).toEqual([[ids[0]]]);
    for (const i of ids) {
      expect((await record('appointment', i))?.WorkOrderOnApp).toBe(true);
      expect(await page.evaluate((a) => (globalThis as W).screens.isChanged('appointment', a), i)).toBe(true);
    }
  });

  it('duplicating Friday to Monday makes 2 dates, 26 working days warn, 25 do not, "Au" before "Du" disables "Dupliquer"', async () => {
    const id = await newAppointment({ AppointmentNumber: `D${uid()}`, StartDatetime: '2026-01-02T09:00:00' });
    const sheet = await openSheet('appointment', id);
    await sheet.locator('[data-sheet-actions]').first().locator('[data-sheet-action="duplicate"] button').click();
    const modal = page.getByTestId('appointment-duplicate-modal');
    await modal.waitFor();
    const dates = modal.locator('input[type="text"]');
    const setDate = async (index: number, value: string) => {
      const input = dates.nth(index);
      await input.fill(value);
      await input.press('Enter');
    };
    await setDate(1, '05/01/2026');
    await expect.poll(() => modal.locator('[data-duplicate-count]').textContent()).toContain('2 rendez-vous seront créés (jours ouvrés).');
    await setDate(0, '05/01/2026');
    await setDate(1, '09/02/2026');
    await expect.poll(() => modal.locator('[data-duplicate-warning]').textContent()).toContain('Attention : 26 rendez-vous vont être créés.');
    await setDate(1, '06/02/2026');
    await expect.poll(() => modal.locator('[data-duplicate-warning]').count()).toBe(0);
    await setDate(1, '02/01/2026');
    await expect.poll(() => modal.locator('[data-duplicate-count]').textContent()).toContain('La date de fin doit être postérieure à la date de début.');
    expect(await modal.locator('[data-duplicate-confirm]').isDisabled()).toBe(true);
    // Two dates, sent to the server.
    await setDate(0, '02/01/2026');
    await setDate(1, '05/01/2026');
    await workspace.clearRequestLog();
    await modal.locator('[data-duplicate-confirm]').click();
    await expect.poll(() => dialog().textContent()).toContain('2 rendez-vous ont été créés.');
    await dialog().getByRole('button').last().click();
    const posts = (await workspace.requestLog()).filter((r) => r.method === 'POST' && r.path.endsWith(`appointment/${id}/duplicate`));
    expect(posts.length).toBe(1);
    expect(JSON.parse(posts[0]!.body)).toMatchObject({ dates: ['2026-01-02', '2026-01-05'], copyLines: false, linkAppointments: false, hour: null, comment: null });
  });

  it('bulk unavailabilities: two technicians, "Lundi", two full weeks count 4; a missing reason says "Champ obligatoire"; creating saves those 4', async () => {
    const technicians = await page.evaluate(async () => {
      const w = globalThis as W;
      const first = await w.screens.firstId('technician');
      return w.screens.ids('technician').filter((id) => id !== first).slice(0, 1).concat(first ? [first] : []);
    });
    const id = await newAppointment({ AppointmentNumber: `U${uid()}`, StartDatetime: '2026-03-02T08:00:00', TechnicianId: technicians[1] });
    const sheet = await openSheet('appointment', id);
    await sheet.locator('[data-sheet-actions]').first().locator('[data-sheet-action="createBulkUnavailabilities"] button').click();
    const modal = page.getByTestId('bulk-unavailabilities-modal');
    await modal.waitFor();
    const list = () => page.locator('[data-combobox-list]');
    const pick = async (field: string, text?: string) => {
      await modal.locator(`[data-bulk-field="${field}"] [data-combobox]`).first().click();
      const options = list().locator('[data-option-index]');
      await options.first().waitFor();
      if (text) await options.filter({ hasText: text }).first().click();
      else await options.last().click();
      // A multiple choice keeps its list open; Escape with no list open would close the dialog.
      if ((await list().count()) > 0) await page.keyboard.press('Escape');
    };
    await expect.poll(() => modal.locator('[data-bulk-field="reason"]').textContent()).toContain('Champ obligatoire');
    await pick('technicians');
    const end = modal.locator('[data-bulk-field="endDate"] input').first();
    await end.fill('15/03/2026');
    await end.press('Enter');
    await pick('days', 'Lundi');
    await pick('timeSlot');
    await pick('reason');
    await expect.poll(() => modal.locator('[data-bulk-count]').textContent()).toBe('4 indisponibilité(s) seront créées.');
    if (shots) await page.screenshot({ path: path.join(shots, 'bulk-unavailabilities.png') });
    await workspace.clearRequestLog();
    await modal.locator('[data-bulk-confirm]').click();
    await expect.poll(() => dialog().textContent()).toContain('4 indisponibilité(s) créées.');
    expect(await dialog().textContent()).toContain('Créer des indispos');
    await dialog().getByRole('button').last().click();
    const saved = (await workspace.requestLog()).filter((r) => r.method === 'POST' && /technicianunavailability$/i.test(r.path));
    expect(saved.flatMap((r) => JSON.parse(r.body) as unknown[]).length).toBe(4);
  });

  it('a new appointment converted to a call leaves no trace and opens "call-<id>"', async () => {
    const id = await page.evaluate((sc) => (globalThis as W).screens.createLocal('appointment', { SiteClientId: sc }), siteClient.Id);
    const sheet = await openSheet('appointment', id);
    await sheet.locator('[data-sheet-actions]').first().locator('[data-sheet-action="convertToCall"] button').click();
    await expect.poll(() => page.evaluate(() => (globalThis as W).screens.activeTabId())).toMatch(/^call-/);
    expect(await page.evaluate((i) => (globalThis as W).screens.record('appointment', i), id)).toBe(null);
    const callSheet = page.locator('[data-entity-sheet^="call-"]');
    await callSheet.waitFor();
    await expect.poll(() => badges(callSheet)).toContain('Non traitée');
    if (shots) await page.screenshot({ path: path.join(shots, 'call-sheet.png') });
  });
});

describe('the client guard', () => {
  it('refuses a client blocked for input, then one with an untreated blocking anomaly, leaving no client-at-site', async () => {
    const tag = uid();
    const blocked = await newClient(`${tag}bloque`, { BlockInput: true });
    const flagged = await newClient(`${tag}anomalie`);
    await siteWith([{ clientId: blocked }]);
    await siteWith([{ clientId: flagged }]);
    await workspace.create('anomaly', { ClientId: flagged, BlockAppointment: true, Processed: false, Description: 'Impayés' });
    const id = await createLocal('appointment', {});
    const sheet = await openSheet('appointment', id);
    const client = sheet.locator('[data-client-info-panel] [data-panel-slot="client"]');
    for (const [name, message] of [
      [`${tag}bloque`, 'Ce client est bloqué en saisie.'],
      [`${tag}anomalie`, 'Une anomalie non traitée bloque la prise de rendez-vous pour ce client.'],
    ] as const) {
      await choose(client, name);
      await page.getByText(message).waitFor();
      await dialog().getByRole('button', { name: 'OK' }).click();
      await page.waitForTimeout(300);
      expect((await record('appointment', id))?.SiteClientId ?? null).toBeNull();
    }
  });
});

describe('the client guard, later', () => {
  it('refuses the client whose blocking anomaly arrives only after the client and site were chosen', async () => {
    const tag = uid();
    const late = await newClient(`${tag}tardive`);
    const { site } = await siteWith([{ clientId: late }]);
    const siteName = String((await record('site', site))?.Name ?? '');
    const anomaly = await workspace.create('anomaly', { ClientId: late, BlockAppointment: true, Processed: false, Description: 'Impayés' });
    // Saved on the server, not known to the page: the guard finds nothing when the client is chosen.
    await page.evaluate((a) => (globalThis as W).screens.forget('anomaly', [a]), anomaly);
    expect(await record('anomaly', anomaly)).toBeNull();
    // Every load of the client's anomalies is held back until both choices are made.
    let release = () => {};
    const held = new Promise<void>((resolve) => (release = resolve));
    const loads: string[] = [];
    await page.route('**/anomaly/fetch', async (route) => {
      loads.push(route.request().postData() ?? '');
      await held;
      await route.continue().catch(() => undefined);
    });
    const message = 'Une anomalie non traitée bloque la prise de rendez-vous pour ce client.';
    try {
      const id = await createLocal('appointment', {});
      const sheet = await openSheet('appointment', id);
      await choose(sheet.locator('[data-client-info-panel] [data-panel-slot="client"]'), `${tag}tardive`);
      await choose(sheet.locator('[data-client-info-panel] [data-panel-slot="site"]'), siteName);
      await expect.poll(() => loads.length).toBeGreaterThan(0);
      // Nothing is written while the client's anomalies are on their way.
      expect((await record('appointment', id))?.SiteClientId ?? null).toBeNull();
      expect(await page.getByText(message).count()).toBe(0);
      release();
      await page.getByText(message).first().waitFor();
      await dialog().getByRole('button', { name: 'OK' }).click();
      await expect.poll(async () => (await record('appointment', id))?.SiteClientId ?? null).toBeNull();
      await expect.poll(() => record('anomaly', anomaly)).not.toBeNull();
    } finally {
      release();
      await page.unroute('**/anomaly/fetch');
    }
  });
});

describe('the salesperson propagation', () => {
  it('asks only when the salesperson alone changed on an appointment with lines; yes gives every line the salesperson', async () => {
    const people = (await page.evaluate(() => (globalThis as W).screens.loadRecords('salesperson', 5))).map((r) => String(r.Id));
    expect(people.length).toBeGreaterThanOrEqual(2);
    const other = (await siteWith([{ clientId: String(siteClient.ClientId) }])).links[0]!;
    const id = await newAppointment({ AppointmentNumber: `S${uid()}`, StartDatetime: '2026-03-05T08:00:00' });
    const line = await workspace.create('appointmentLine', { AppointmentId: id, Type: 'M', Label: 'Main-d\'œuvre', Quantity: 1, UnitSalePrice: 60, Position: 'a0', Level: 0, ParentId: null, Invoice: true });
    await openSheet('appointment', id);
    await page.waitForTimeout(500);
    await update('appointment', id, { SalespersonId: people[0] });
    await expect.poll(() => dialog().textContent()).toContain('Répercuter le commercial sur toutes les lignes du rendez-vous ?');
    await dialog().getByRole('button', { name: 'Confirmer' }).click();
    await expect.poll(async () => (await record('appointmentLine', line))?.SalespersonId).toBe(people[0]);
    // The client-at-site changed with it: nothing asked.
    await update('appointment', id, { SalespersonId: people[1], SiteClientId: other });
    await page.waitForTimeout(800);
    expect(await modalCount()).toBe(0);
    // No line: nothing asked.
    const bare = await newAppointment({ AppointmentNumber: `S${uid()}`, StartDatetime: '2026-03-05T10:00:00' });
    await openSheet('appointment', bare);
    await page.waitForTimeout(500);
    await update('appointment', bare, { SalespersonId: people[0] });
    await page.waitForTimeout(800);
    expect(await modalCount()).toBe(0);
  });
});

describe('the checks tab', () => {
  it('fills two same-label definitions from two answers and shows the third obsolete; an alert turns red at once; unticking deletes; a rename turns answers obsolete; a device limits the grid', async () => {
    const tag = uid();
    const category = await workspace.create('deviceCategory', { Label: `Chaudières ${tag}`, MaintenanceCertificate: false });
    const { site, links } = await siteWith([{ clientId: String(siteClient.ClientId) }]);
    const device = (label: string) => workspace.create('device', { SiteId: site, DeviceCategoryId: category, SerialNumber: label, Obsolete: false, UnderActiveContract: false });
    const d1 = await device(`SN1-${tag}`);
    const d2 = await device(`SN2-${tag}`);
    const type = String(model.InterventionTypeId);
    const definition = (label: string, position: string) => workspace.create('interventionCheck', { Label: label, Position: position, InterventionTypeId: type, DeviceCategoryId: category });
    await definition(`Pression ${tag}`, 'a0');
    await definition(`Pression ${tag}`, 'a1');
    const seal = await definition(`Étanchéité ${tag}`, 'a2');
    await workspace.create('interventionCheckValue', { InterventionCheckId: seal, Label: 'Conforme', Position: 'a0', IsAlert: false });
    await workspace.create('interventionCheckValue', { InterventionCheckId: seal, Label: 'Non conforme', Position: 'a1', IsAlert: true });
    const id = await newAppointment({ AppointmentNumber: `K${uid()}`, StartDatetime: '2026-03-06T08:00:00', SiteClientId: links[0], DeviceId: null });
    const answer = (label: string, value: string, order: number) => workspace.create('check', { AppointmentId: id, DeviceId: d1, Label: label, Value: value, IsAlert: false, Order: order });
    await answer(`Pression ${tag}`, '1,5', 0);
    await answer(`Pression ${tag}`, '2', 1);
    await answer(`Pression ${tag}`, '3', 2);
    const sealed = await answer(`Étanchéité ${tag}`, 'Conforme', 3);
    const sheet = await openSheet('appointment', id);
    await expect.poll(() => sheet.locator('[data-sheet-tab-button="controles"] [data-checks-answered]').count()).toBeGreaterThan(0);
    await sheet.locator('[data-sheet-tab-button="controles"]').first().click();
    const group = (deviceId: string) => sheet.locator(`[data-check-group="${deviceId}"]`);
    const cards = (deviceId: string) =>
      group(deviceId).locator('[data-check-item]').evaluateAll((els) => els.map((e) => `${e.getAttribute('data-check-item')}${e.hasAttribute('data-obsolete') ? ' (obsolète)' : ''}=${(e.querySelector('input:not([type=checkbox])') as HTMLInputElement | null)?.value ?? ''}`));
    await expect
      .poll(() => cards(d1))
      .toEqual([`Pression ${tag}=1,5`, `Pression ${tag}=2`, `Étanchéité ${tag}=`, `Pression ${tag} (obsolète)=3`]);
    expect(await group(d1).locator('[data-obsolete]').textContent()).toContain('obsolète');
    expect(await cards(d2)).toEqual([`Pression ${tag}=`, `Pression ${tag}=`, `Étanchéité ${tag}=`]);
    if (shots) await page.screenshot({ path: path.join(shots, 'appointment-checks.png') });

    // An alert value: the label red at once.
    const sealOn = (deviceId: string) => group(deviceId).locator(`[data-check-item="Étanchéité ${tag}"]`).first();
    await sealOn(d2).getByLabel('Non conforme').check();
    await expect.poll(() => sealOn(d2).getAttribute('data-alert')).toBe('true');
    expect(await sealOn(d2).locator('.text-error').count()).toBeGreaterThan(0);
    // Unticking the only ticked value deletes the saved answer.
    await sealOn(d1).getByLabel('Conforme', { exact: true }).uncheck();
    await expect.poll(() => page.evaluate((c) => (globalThis as W).screens.isDeleted('check', c), sealed)).toBe(true);
    // A renamed definition: the answers recorded under the old label are obsolete.
    await update('interventionCheck', seal, { Label: `Étanchéité gaz ${tag}` });
    await expect.poll(() => group(d2).locator(`[data-check-item="Étanchéité ${tag}"][data-obsolete]`).count()).toBe(1);
    // A device on the appointment: its group alone.
    await update('appointment', id, { DeviceId: d2 });
    await expect.poll(() => sheet.locator('[data-check-group]').evaluateAll((els) => els.map((e) => e.getAttribute('data-check-group')))).toEqual([d2]);
  });
});

describe('the payment taken at an appointment', () => {
  it('asks payer 1 then 2; yes to 2 gives a receipt of its share; no twice cancels; a total of 0 gives a receipt of 0 without detail', async () => {
    const tag = uid();
    const first = await newClient(`${tag}premier`);
    const second = await newClient(`${tag}second`);
    const { links } = await siteWith([
      { clientId: String(siteClient.ClientId) },
      { clientId: first, values: { PayingClientNumber: 1 } },
      { clientId: second, values: { PayingClientNumber: 2, LabourMaintenance: true } },
    ]);
    const id = await newAppointment({ AppointmentNumber: `P${uid()}`, StartDatetime: '2026-03-09T08:00:00', SiteClientId: links[0], MaintenanceVisit: true, UnderContract: true });
    const line = (label: string, type: string, price: number, payer: string, position: string) =>
      workspace
        .create('appointmentLine', { AppointmentId: id, Type: type, Label: label, Quantity: 1, UnitSalePrice: price, UnitNetPrice: price, TotalAmount: price, Position: position, Level: 0, ParentId: null, Invoice: true, VatId: null })
        .then((l) => workspace.create('invoicePayingClient', { AppointmentLineId: l, PayingClientId: payer }));
    await line('Main-d\'œuvre', 'M', 80, second, 'a0');
    await line('Pièce', 'P', 30, first, 'a1');
    await update('appointment', id, { Validated: true });
    const sheet = await openSheet('appointment', id);
    const pay = sheet.locator('[data-sheet-actions]').first().locator('[data-sheet-action="createPaymentReceipt"] button');
    const receipts = () => page.evaluate(() => (globalThis as W).screens.ids('paymentReceipt'));
    const before = new Set(await receipts());

    await pay.click();
    await expect.poll(() => dialog().textContent()).toContain(`${tag}premier`);
    expect(await dialog().textContent()).toContain('Choix du payeur');
    await dialog().getByRole('button', { name: 'Annuler' }).click();
    await expect.poll(() => dialog().textContent()).toContain(`${tag}second`);
    await dialog().getByRole('button', { name: 'Annuler' }).click();
    await expect.poll(() => dialog().textContent()).toContain('Aucun payeur sélectionné : opération annulée.');
    await dialog().getByRole('button', { name: 'OK' }).click();
    expect((await receipts()).filter((r) => !before.has(r))).toEqual([]);

    await pay.click();
    await expect.poll(() => dialog().textContent()).toContain(`${tag}premier`);
    await dialog().getByRole('button', { name: 'Annuler' }).click();
    await expect.poll(() => dialog().textContent()).toContain(`${tag}second`);
    await dialog().getByRole('button', { name: 'Confirmer' }).click();
    await expect.poll(() => page.evaluate(() => (globalThis as W).screens.activeTabId())).toMatch(/^paymentreceipt-/i);
    const made = (await receipts()).filter((r) => !before.has(r));
    expect(made).toHaveLength(1);
    expect(await record('paymentReceipt', made[0]!)).toMatchObject({ ClientId: second, Amount: 80 });

    // Nothing to pay: a receipt of 0 for the client, with no detail.
    const empty = await newAppointment({ AppointmentNumber: `P${uid()}`, StartDatetime: '2026-03-09T10:00:00', SiteClientId: (await siteWith([{ clientId: first }])).links[0] });
    await update('appointment', empty, { Validated: true });
    const emptySheet = await openSheet('appointment', empty);
    const seen = new Set(await receipts());
    await emptySheet.locator('[data-sheet-actions]').first().locator('[data-sheet-action="createPaymentReceipt"] button').click();
    await expect.poll(async () => (await receipts()).filter((r) => !seen.has(r)).length).toBe(1);
    const zero = (await receipts()).find((r) => !seen.has(r))!;
    expect(await record('paymentReceipt', zero)).toMatchObject({ ClientId: first, Amount: 0 });
    expect(await page.evaluate((r) => (globalThis as W).screens.rows('paymentReceiptDetail', 'PaymentReceiptId', r), zero)).toBe(0);
  });
});

describe('the lines drawer and saving', () => {
  it('a changed line and a new payer link: one PATCH nesting the lines, the link left for the next save, sent then in its own batch', async () => {
    const id = await newAppointment({ AppointmentNumber: `L${uid()}`, StartDatetime: '2026-03-04T08:00:00' });
    const line = await page.evaluate((a) => (globalThis as W).screens.createLocal('appointmentLine', { AppointmentId: a, Type: 'M', Label: 'Main-d\'œuvre', Quantity: 1, UnitSalePrice: 60, Position: 'a0', Level: 0, ParentId: null, Invoice: true }), id);
    const sheet = await openSheet('appointment', id);
    const bannerSave = sheet.locator('[data-sheet-actions]').first().locator('[data-sheet-action="save"] button');
    await bannerSave.click();
    await expect.poll(() => page.evaluate(([a]) => (globalThis as W).screens.isChanged('appointment', a as string), [id])).toBe(false);
    await sheet.locator('[data-appointment-drawer-handle] [data-drawer-toggle]').click();
    await sheet.locator(`[data-lines-drawer="appointment"] td[data-item-id="${line}"]`).first().waitFor();
    // The open drawer covers the banner: its handle holds the banner's actions.
    const save = sheet.locator('[data-appointment-drawer-handle] [data-sheet-action="save"] button');
    await update('appointmentLine', line, { Label: 'Main-d\'œuvre chaudière' });
    const link = await page.evaluate(([l, c]) => (globalThis as W).screens.createLocal('invoicePayingClient', { AppointmentLineId: l, PayingClientId: c }), [line, String(clients[0]!.Id)]);
    // The payers' column is outside the catalogue's default view: a view of the user's shows it.
    const drawer = sheet.locator('[data-lines-drawer="appointment"]');
    await drawer.locator('button[title="Configurer les colonnes"]').click();
    const modal = page.locator('[data-testid=table-config-modal]');
    await modal.waitFor();
    const views = modal.locator('[data-tab="views"]');
    await views.getByRole('button', { name: 'Nouvelle vue' }).click();
    const own = views.locator('[data-group="Ligne de rendez-vous"] > button');
    if ((await own.getAttribute('aria-expanded')) !== 'true') await own.click();
    await views.locator('[data-item-key="Payers"] button[title="Ajouter"]').click();
    await modal.locator('[role=dialog] > div:last-child button', { hasText: 'Appliquer' }).click();
    await modal.locator('button[title="Fermer"]').click();
    await modal.waitFor({ state: 'detached' });
    await expect.poll(() => drawer.locator(`td[data-item-id="${line}"][data-field="Payers"][data-modified]`).count()).toBe(1);
    if (shots) await page.screenshot({ path: path.join(shots, 'appointment-drawer.png') });
    await workspace.clearRequestLog();
    await save.click();
    await expect.poll(async () => (await workspace.requestLog()).filter((r) => r.method !== 'GET' && !r.path.endsWith('/fetch')).length).toBeGreaterThan(0);
    const writes = () => workspace.requestLog().then((log) => log.filter((r) => r.method !== 'GET' && !r.path.endsWith('/fetch') && !r.path.includes('_devserver')));
    const first = await writes();
    expect(first.map((r) => [r.method, r.path.replace(/^.*\/api\//, '')])).toEqual([['PATCH', 'appointment']]);
    const body = JSON.parse(first[0]!.body) as Rec[];
    expect((body[0]!.AppointmentLines as Rec[]).map((l) => l.Id)).toContain(line);
    expect(first[0]!.body).not.toContain(link);
    expect(await page.evaluate((l) => (globalThis as W).screens.record('invoicePayingClient', l) !== null, link)).toBe(true);
    await workspace.clearRequestLog();
    await save.click();
    await expect.poll(async () => (await writes()).map((r) => r.path.replace(/^.*\/api\//, '').toLowerCase())).toContain('invoicepayingclient');
    const second = await writes();
    expect(second.every((r) => !r.path.toLowerCase().endsWith('/appointment'))).toBe(true);
    expect(second.find((r) => r.path.toLowerCase().endsWith('invoicepayingclient'))!.body).toContain(link);
  });
});

describe('saving cascade children of two stores', () => {
  it('sends one scoped batch per store and no appointment request', async () => {
    const id = await newAppointment({ AppointmentNumber: `B${uid()}`, StartDatetime: '2026-03-05T08:00:00' });
    const technician = String((await page.evaluate(() => (globalThis as W).screens.loadRecords('technician', 3)))[0]!.Id);
    const sheet = await openSheet('appointment', id);
    const check = await createLocal('check', { AppointmentId: id, DeviceId: null, Label: 'Ventilation', Value: 'Conforme', IsAlert: false, Order: 0 });
    const support = await createLocal('interventionSupportTechnician', { AppointmentId: id, TechnicianId: technician });
    await workspace.clearRequestLog();
    await sheet.locator('[data-sheet-actions]').first().locator('[data-sheet-action="save"] button').click();
    const writes = () => workspace.requestLog().then((log) => log.filter((r) => r.method !== 'GET' && !r.path.endsWith('/fetch') && !r.path.includes('_devserver')));
    const stores = async () => (await writes()).map((r) => r.path.replace(/^.*\/api\//, '').toLowerCase()).sort();
    await expect.poll(stores).toEqual(['check', 'interventionsupporttechnician']);
    const sent = await writes();
    expect(sent.find((r) => r.path.toLowerCase().endsWith('/check'))!.body).toContain(check);
    expect(sent.find((r) => r.path.toLowerCase().endsWith('/interventionsupporttechnician'))!.body).toContain(support);
    await expect.poll(() => page.evaluate(([c, t]) => [(globalThis as W).screens.isChanged('check', c!), (globalThis as W).screens.isChanged('interventionSupportTechnician', t!)], [check, support])).toEqual([false, false]);
  });
});

describe('the orders and movements dialog', () => {
  it('lists the pending orders, each scope\'s movements without exits, and adds the ticked movement as a line', async () => {
    const tag = uid();
    const types = await page.evaluate(() => (globalThis as W).screens.loadRecords('movementType', 100));
    const entry = String(types.find((t) => t.Label === 'Entrée en stock')!.Id);
    const exit = String(types.find((t) => t.Label === 'Sortie de stock')!.Id);
    const article = (await page.evaluate(() => (globalThis as W).screens.loadRecords('article', 5))).find((a) => a.Label)!;
    const quotation = (await page.evaluate(() => (globalThis as W).screens.firstId('quotation')))!;
    const id = await newAppointment({ AppointmentNumber: `OM${tag}`, StartDatetime: '2026-03-12T08:00:00', QuotationId: quotation });
    const purchase = (values: Rec) => workspace.create('purchase', { ArticleId: article.Id, AppointmentId: id, Amount: 3, Price: 12.5, TotalPrice: 37.5, ...values });
    await purchase({ Designation: `Attendu ${tag}`, Cleared: false, RemainingArticles: 2, DeliveredArticles: 1 });
    await purchase({ Designation: `Soldé ${tag}`, Cleared: true, RemainingArticles: 2 });
    await purchase({ Designation: `Reçu ${tag}`, Cleared: false, RemainingArticles: 0 });
    const movement = (values: Rec) => workspace.create('movement', { ArticleId: article.Id, AgencyId: model.AgencyId, Quantity: 2, Price: 10, Amount: 20, MovementTypeId: entry, ...values });
    const onAppointment = await movement({ AppointmentId: id, Date: '2026-03-10' });
    const exited = await movement({ AppointmentId: id, MovementTypeId: exit });
    const onQuotation = await movement({ QuotationId: quotation });
    const onClient = await movement({ SiteClientId: model.SiteClientId });

    const sheet = await openSheet('appointment', id);
    await sheet.locator('[data-appointment-drawer-handle] [data-drawer-toggle]').click();
    await sheet.locator('[data-lines-drawer="appointment"] button[title="Commandes / mouvements"]').first().click();
    const modal = page.locator('[data-testid="orders-movements-modal"]');
    await modal.locator('[data-orders-table]').waitFor();
    expect(await modal.textContent()).toContain(`Commandes et mouvements pour le rendez-vous OM${tag}`);
    // Only the order still awaited: neither the cleared one nor the one received in full.
    expect(await modal.locator('[data-orders-table] tbody tr').allTextContents()).toEqual([expect.stringContaining(`Attendu ${tag}`)]);
    expect(await modal.locator('[data-orders-table] tbody tr td').nth(12).textContent()).toBe('2');

    await modal.getByRole('tab', { name: /Mouvements/ }).click();
    const rows = () => modal.locator('[data-movement-row]').evaluateAll((trs) => trs.map((tr) => tr.getAttribute('data-movement-row')));
    const scope = (name: string) => modal.getByRole('radio', { name, exact: true }).check();
    expect(await rows()).toEqual([onAppointment]);
    await scope('Devis');
    expect(await rows()).toEqual([onQuotation]);
    await scope('Client');
    expect(await rows()).toContain(onClient);
    expect(await rows()).not.toContain(exited);
    if (shots) await page.screenshot({ path: path.join(shots, 'appointment-orders-movements.png') });

    await scope('Rendez-vous');
    const add = modal.getByRole('button', { name: 'Ajouter dans le rendez-vous' });
    expect(await add.isDisabled()).toBe(true);
    await modal.locator(`[data-movement-row="${onAppointment}"] td`).nth(2).click();
    await modal.locator('[data-tick-picked]').click();
    expect(await modal.locator(`[data-movement-row="${onAppointment}"] input[type=checkbox]`).isChecked()).toBe(true);
    await add.click();
    await modal.waitFor({ state: 'detached' });
    const lines = () =>
      page.evaluate((a) => {
        const screens = (globalThis as W).screens;
        return screens.ids('appointmentLine').map((l) => screens.record('appointmentLine', l)!).filter((l) => l.AppointmentId === a).map((l) => [l.ArticleId, l.Quantity, l.CostPrice]);
      }, id);
    await expect.poll(lines).toEqual([[article.Id, 2, 10]]);
  });
});

describe('a grouped line', () => {
  it('shows its payers read only with the reason that its parent carries the billing', async () => {
    const { links } = await siteWith([{ clientId: String(siteClient.ClientId) }, { clientId: String(clients[0]!.Id), values: { PayingClientNumber: 1 } }]);
    const id = await newAppointment({ AppointmentNumber: `G${uid()}`, StartDatetime: '2026-03-10T08:00:00', SiteClientId: links[0] });
    const parent = await workspace.create('appointmentLine', { AppointmentId: id, Type: 'O', Label: 'Ensemble chaudière', Quantity: 1, UnitSalePrice: 0, Position: 'a0', Level: 0, ParentId: null, Invoice: true });
    const child = await workspace.create('appointmentLine', { AppointmentId: id, Type: 'P', Label: 'Brûleur', Quantity: 1, UnitSalePrice: 120, Position: 'a0', Level: 1, ParentId: parent, Invoice: true });
    const sheet = await openSheet('appointment', id);
    await sheet.locator('[data-appointment-drawer-handle] [data-drawer-toggle]').click();
    const drawer = sheet.locator('[data-lines-drawer="appointment"]');
    const reason = 'Ligne groupée : la facturation se décide sur la ligne parente';
    await drawer.locator(`tr[data-row-id="${parent}"] [data-expander=collapsed]`).click();
    await drawer.locator(`td[data-item-id="${child}"][data-field="Label"]`).first().dblclick();
    await expect.poll(() => drawer.locator(`[title="${reason}"]`).count()).toBeGreaterThan(0);
    if (shots) await page.screenshot({ path: path.join(shots, 'appointment-child-line.png') });
    await drawer.locator(`td[data-item-id="${parent}"][data-field="Label"]`).first().dblclick();
    await expect.poll(() => drawer.locator(`[title="${reason}"]`).count()).toBe(0);
  });
});

describe('the call sheet', () => {
  it('a supplier call is titled with the supplier and shows the supplier note instead of the client panel; choosing a client hides the supplier', async () => {
    const supplier = (await page.evaluate(() => (globalThis as W).screens.loadRecords('articleSupplier', 20))).find((s) => typeof s.Name === 'string' && s.Name !== '')!;
    const id = await page.evaluate((s) => (globalThis as W).screens.createLocal('call', { ArticleSupplierId: s }), String(supplier.Id));
    const sheet = await openSheet('call', id);
    await expect.poll(() => sheet.locator('[data-sheet-title]').first().textContent()).toBe(String(supplier.Name));
    expect(await sheet.locator('[data-supplier-mode]').textContent()).toBe('Appel côté fournisseur : pas de client associé.');
    expect(await sheet.locator('[data-field="ArticleSupplierId"]').count()).toBeGreaterThan(0);
    await update('call', id, { ArticleSupplierId: null, SiteClientId: siteClient.Id });
    await expect.poll(() => sheet.locator('[data-field="ArticleSupplierId"]').count()).toBe(0);
    await expect.poll(() => sheet.locator('[data-supplier-mode]').count()).toBe(0);
  });
});
