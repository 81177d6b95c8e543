// The client sheet in Debian's Chromium against the devserver: the banner's title and badges,
// the client's actions (what they send, read from the request log, and what they say), the
// record tabs and the sites and addresses tabs. Server refusals are made with the devserver's
// "route-outcome" hook. With VORLANE_SCREENS_DIR set, screenshots of the tabs go there.
// Build the native devserver first.
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { openScreensWorkspace, type ScreensWindow as W, type ScreensWorkspace } from './support/screensWorkspace';

const shots = process.env.VORLANE_SCREENS_DIR;

let workspace: ScreensWorkspace;
let page: Page;
let agencyId: string;
let clientTypeId: string;
beforeAll(async () => {
  if (shots) mkdirSync(shots, { recursive: true });
  workspace = await openScreensWorkspace();
  page = workspace.page;
  const company = await workspace.create('company', { Name: 'Chauffage Rhône' });
  agencyId = await workspace.create('agency', { Name: 'Agence Lyon', CompanyId: company });
  clientTypeId = await workspace.create('clientType', { Label: 'Propriétaire' });
}, 180_000);
afterAll(async () => {
  await workspace?.close();
});
// A test leaves no message box open: it would cover the next one's buttons.
afterEach(async () => {
  const left = await page.getByRole('dialog').allTextContents();
  for (let i = 0; i < left.length; i++) await page.getByRole('dialog').last().getByRole('button').last().click();
  expect(left).toEqual([]);
});

type Screens = W['screens'] & {
  createLocal(endpoint: string, values: Record<string, unknown>): string;
  changes(endpoint: string, id: string): { storeName: string; id: string; kind: string }[];
  listAction(endpoint: string, actionId: string, id: string): Promise<void>;
  listActionDisabled(endpoint: string, actionId: string, records: Record<string, unknown>[]): boolean;
  setLanguage(language: string): Promise<unknown>;
};
const create = (endpoint: string, values: Record<string, unknown>) => workspace.create(endpoint, values);
const serverCreate = async (entity: string, record: Record<string, unknown>) => {
  await workspace.hook('act-as', { userId: workspace.userId, entity, method: 'POST', body: [record] });
};
const uid = () => Math.random().toString(36).slice(2, 10);

const CLIENT = { UnderContract: false, BlockInput: false, IsProspect: false, ToNotRemind: false, NoMail: false, NoDocumentInMail: false };
// A saved client is a person or a company: a physical person by default.
const newClient = async (values: Record<string, unknown> = {}) => {
  const person = 'PhysicalEntityId' in values || 'LegalEntityId' in values ? {} : { PhysicalEntityId: await create('physicalEntity', { LastName: 'Martin' }) };
  return create('client', { ...CLIENT, AgencyId: agencyId, ...person, ...values });
};
const LINK = {
  EntryDate: '2025-01-01T00:00:00',
  PieceMaintenance: false,
  LabourMaintenance: false,
  TravelMaintenance: false,
  PieceRepair: false,
  LabourRepair: false,
  TravelRepair: false,
  Notice: false,
  Quotation: false,
};
const newLink = (clientId: string, siteId: string, values: Record<string, unknown> = {}) =>
  create('siteClient', { ...LINK, ClientTypeId: clientTypeId, ClientId: clientId, SiteId: siteId, ...values });

const sheet = (id: string) => page.locator(`[data-entity-sheet="client-${id}"]`);
async function openClient(id: string) {
  await page.evaluate((i) => (globalThis as W).screens.openSheet('client', i), id);
  await sheet(id).locator('[data-sheet-title]').waitFor();
}
const tab = (id: string, name: string) => sheet(id).locator(`[data-sheet-tab-button="${name}"]`);
const action = (id: string, name: string) => sheet(id).locator(`[data-sheet-action="${name}"]`);
// The badges whose text begins with `prefix` (the server computes the turnover and totals of every client).
const badges = async (id: string, prefix: string) =>
  (await sheet(id).locator('[data-sheet-badge]').evaluateAll((els) => els.map((e) => [e.textContent ?? '', e.getAttribute('data-sheet-badge')]))).filter(([text]) =>
    text!.startsWith(prefix),
  );

/** The message box on top: its title and text; closed with its OK button. */
async function dialog(): Promise<{ title: string; message: string }> {
  const box = page.getByRole('dialog').last();
  await box.waitFor();
  const shown = { title: (await box.locator('h3').textContent()) ?? '', message: (await box.locator('[data-dialog-message]').textContent()) ?? '' };
  await box.getByRole('button', { name: 'OK' }).click();
  await box.waitFor({ state: 'detached' });
  return shown;
}
const posts = async (pattern: RegExp) => (await workspace.requestLog()).filter((r) => r.method === 'POST' && pattern.test(r.path));

describe('the banner', () => {
  it('names the client by its person, else its reference, else as new', async () => {
    const person = await create('physicalEntity', { FirstName: 'Jean', LastName: 'Dupont' });
    const company = await create('legalEntity', { Name: 'Dupont Chauffage' });
    const both = await newClient({ Reference: `P${uid()}`.toUpperCase(), PhysicalEntityId: person, LegalEntityId: company });
    await openClient(both);
    expect(await sheet(both).locator('[data-sheet-title]').textContent()).toBe('Jean Dupont');

    // Made in the page only: a client without names cannot be saved.
    const reference = `DUP${uid()}`.toUpperCase().slice(0, 10);
    const bare = await page.evaluate((r) => (globalThis as unknown as { screens: Screens }).screens.createLocal('client', { Reference: r }), reference);
    await openClient(bare);
    expect(await sheet(bare).locator('[data-sheet-title]').textContent()).toBe(reference);

    const fresh = await page.evaluate(() => (globalThis as unknown as { screens: Screens }).screens.createLocal('client', {}));
    await openClient(fresh);
    expect(await sheet(fresh).locator('[data-sheet-title]').textContent()).toBe('Nouveau Client');
    await expect.poll(() => sheet(fresh).getByText('NOUVEAU', { exact: true }).count()).toBe(1);
  });

  it.each([
    { name: 'a negative balance in the error colour', balance: -12.5, expected: ['Solde : -12.50 €', 'error'] },
    { name: 'a zero balance in the success colour', balance: 0, expected: ['Solde : 0.00 €', 'success'] },
  ])('$name', async ({ balance, expected }) => {
    const id = await newClient({ Reference: `B${uid()}`.toUpperCase().slice(0, 10), Balance: balance });
    await openClient(id);
    await expect.poll(() => badges(id, 'Solde')).toEqual([expected]);
  });

  it('counts the sites the client pays for now: a link with an exit date is not counted', async () => {
    const id = await newClient({ Reference: `PAY${uid()}`.toUpperCase().slice(0, 10) });
    for (const exit of [null, null, '2025-06-01T00:00:00']) {
      const site = await create('site', { Name: `Site ${uid()}` });
      await newLink(id, site, { PayingClientNumber: 1, ExitDate: exit });
    }
    await openClient(id);
    await expect.poll(() => badges(id, 'Payeur')).toEqual([['Payeur (2 sites)', 'warning']]);

    const single = await newClient({ Reference: `ONE${uid()}`.toUpperCase().slice(0, 10) });
    const site = await create('site', { Name: `Site ${uid()}` });
    await newLink(single, site, { PayingClientNumber: 2 });
    await newLink(single, await create('site', { Name: `Site ${uid()}` }), { PayingClientNumber: null });
    await openClient(single);
    await expect.poll(() => badges(single, 'Payeur')).toEqual([['Payeur (1 site)', 'warning']]);
  });

  it('locks "Planifier entretien périodique" for a client not under contract, in the banner and the list', async () => {
    const id = await newClient({ Reference: `HC${uid()}`.toUpperCase().slice(0, 10) });
    await openClient(id);
    const plan = action(id, 'planPeriodicMaintenance');
    await plan.waitFor();
    expect(await plan.getAttribute('title')).toBe('Client hors contrat');
    expect(await plan.locator('button').isDisabled()).toBe(true);
    const disabled = await page.evaluate((clientId) => {
      const s = (globalThis as unknown as { screens: Screens }).screens;
      const record = s.record('client', clientId)!;
      return [s.listActionDisabled('client', 'plan-periodic-maintenance', [record]), s.listActionDisabled('client', 'plan-periodic-maintenance', [{ ...record, UnderContract: true }])];
    }, id);
    expect(disabled).toEqual([true, false]);
  });
});

describe('the client actions', () => {
  it('"Créer un rendez-vous" says why it cannot, and makes nothing', async () => {
    const id = await newClient({ Reference: `RDV${uid()}`.toUpperCase().slice(0, 10) });
    await openClient(id);
    await action(id, 'createAppointment').locator('button').click();
    expect(await dialog()).toEqual({ title: 'Créer un rendez-vous', message: "Ce client n'a pas de site principal : impossible de créer un rendez-vous." });

    const site = await create('site', { Name: `Site ${uid()}` });
    await newLink(id, site);
    await page.evaluate(([c, s]) => (globalThis as W).screens.update('client', c!, { SiteId: s }), [id, site]);
    await serverCreate('anomaly', { Id: `an-${uid()}`, ClientId: id, BlockAppointment: true, Processed: false, Description: 'Fuite' });
    await action(id, 'createAppointment').locator('button').click();
    expect(await dialog()).toEqual({ title: 'Créer un rendez-vous', message: 'Une anomalie non traitée bloque la prise de rendez-vous pour ce client.' });
    expect(await page.evaluate(() => (globalThis as W).screens.tabs().filter((t) => t.id.startsWith('appointment-')).length)).toBe(0);
  });

  it('"Créer un appel" opens the new call in its own tab', async () => {
    const id = await newClient({ Reference: `APL${uid()}`.toUpperCase().slice(0, 10) });
    await openClient(id);
    await action(id, 'createCall').locator('button').click();
    await expect.poll(() => page.evaluate(() => (globalThis as W).screens.activeTabId())).toMatch(/^call-/);
    const callId = (await page.evaluate(() => (globalThis as W).screens.activeTabId()))!.slice('call-'.length);
    expect(await page.evaluate((c) => (globalThis as W).screens.record('call', c)?.SiteClientId ?? null, callId)).toBeNull();
  });

  it('bills the contracts one by one and stops at the first refusal', async () => {
    const id = await newClient({ Reference: `FAC${uid()}`.toUpperCase().slice(0, 10) });
    const site = await create('site', { Name: `Site ${uid()}` });
    const link = await newLink(id, site);
    const contracts: string[] = [];
    for (let i = 0; i < 2; i++) {
      const contract = `ct-${uid()}`;
      await serverCreate('contract', { Id: contract, SiteClientId: link, Active: true, AgencyId: agencyId, CreationDate: '2025-01-01T00:00:00' });
      contracts.push(contract);
    }
    await openClient(id);
    await workspace.hook('route-outcome', { route: `contract/${contracts[1]}/bill`, status: 409, ErrorCode: 'X' });
    await workspace.clearRequestLog();
    await action(id, 'billContracts').locator('button').click();
    expect(await dialog()).toEqual({ title: 'Facturer les contrats', message: "L'opération a été refusée par le serveur (code X)." });
    expect((await posts(/\/bill$/)).map((r) => r.path)).toEqual(contracts.map((c) => `/api/contract/${c}/bill`));
    expect(await page.getByRole('dialog').count()).toBe(0);

    await workspace.hook('route-outcome', { route: `contract/${contracts[1]}/bill`, status: 0 });
    await action(id, 'billContracts').locator('button').click();
    expect(await dialog()).toEqual({ title: 'Facturer les contrats', message: '2 contrat(s) facturé(s).' });
  });

  it('geolocates from the list without forcing, from the sheet forcing, the coordinates coming through the hub', async () => {
    const address = await create('address', { Address1: '3 quai Perrache', Zip: '69002', City: 'Lyon', Latitude: 1, Longitude: 2 });
    const site = await create('site', { Name: `Site ${uid()}`, AddressId: address });
    const id = await newClient({ Reference: `GEO${uid()}`.toUpperCase().slice(0, 10), SiteId: site });
    await newLink(id, site);
    await workspace.clearRequestLog();
    await page.evaluate((c) => (globalThis as unknown as { screens: Screens }).screens.listAction('client', 'geolocate', c), id);
    expect(await dialog()).toEqual({ title: 'Compléter coordonnées', message: "L'adresse est déjà géolocalisée." });
    expect((await posts(/\/client\/geolocate$/)).map((r) => JSON.parse(r.body))).toEqual([{ ClientIds: [id], Force: false }]);

    await openClient(id);
    await action(id, 'geolocate').locator('button').click();
    expect(await dialog()).toEqual({ title: 'Compléter coordonnées', message: 'Coordonnées GPS mises à jour.' });
    expect(JSON.parse((await posts(/\/client\/geolocate$/)).at(-1)!.body)).toEqual({ ClientIds: [id], Force: true });
    await expect
      .poll(() => page.evaluate((a) => { const r = (globalThis as W).screens.record('address', a); return r && [r.Latitude, r.Longitude]; }, address))
      .toEqual([45.764043, 4.835659]);
  });

  it('"C.A. annuels" shows the turnover year by year, and a missing route as unavailable', async () => {
    const id = await newClient({ Reference: `CA${uid()}`.toUpperCase().slice(0, 10) });
    const link = await newLink(id, await create('site', { Name: `Site ${uid()}` }));
    const invoice = (date: string, amount: number) => ({
      Id: `inv-${uid()}`, InvoiceNumber: `F${uid()}`, Date: date, TotalAmountWithoutTax: amount, SiteClientId: link, AgencyId: agencyId,
      Send: false, TransferredToAccounting: false, CreditNote: false, ForContract: false, AdvanceInvoice: false, ForCollectiveContract: false,
      ToNotRemind: false, AvailableOnExtranet: false, CeePaid: false, AnahPaid: false, FinancingPaid: false,
    });
    await serverCreate('invoice', invoice('2025-03-01T00:00:00', 99));
    await serverCreate('invoice', invoice('2024-02-01T00:00:00', 1000));
    await serverCreate('invoice', invoice('2024-05-01T00:00:00', 234.5));
    await openClient(id);
    await tab(id, 'comptabilite').click();
    const button = sheet(id).getByRole('button', { name: 'C.A. annuels' });
    await button.click();
    expect(await dialog()).toEqual({ title: 'C.A. annuels', message: '2024 : 1234.50 €\n2025 : 99.00 €' });
    await workspace.hook('route-outcome', { route: `client/${id}/annual-turnover`, status: 404 });
    await button.click();
    expect((await dialog()).title).toBe('Fonctionnalité indisponible');
  });

  it('the periodic planning dialog and the actions not carried over send nothing', async () => {
    const id = await newClient({ Reference: `PER${uid()}`.toUpperCase().slice(0, 10), UnderContract: true });
    await openClient(id);
    await workspace.clearRequestLog();
    await action(id, 'reassignData').locator('button').click();
    expect((await dialog()).title).toBe('Fonctionnalité non migrée');
    await action(id, 'changeOccupant').locator('button').click();
    expect((await dialog()).title).toBe('Fonctionnalité non migrée');

    await action(id, 'planPeriodicMaintenance').locator('button').click();
    const modal = page.getByTestId('periodic-generation-modal');
    await modal.waitFor();
    expect(await modal.getByText('Pour le client et ses appareils').count()).toBe(1);
    const plan = modal.getByRole('button', { name: 'Planifier' });
    expect(await plan.isDisabled()).toBe(true);
    await modal.locator('input').nth(0).fill('01/01/2026');
    await modal.locator('input').nth(0).press('Enter');
    expect(await plan.isDisabled()).toBe(true);
    await modal.locator('input').nth(1).fill('31/12/2026');
    await modal.locator('input').nth(1).press('Enter');
    await expect.poll(() => plan.isDisabled()).toBe(false);
    if (shots) await page.screenshot({ path: path.join(shots, 'client-periodic.png') });
    await plan.click();
    const confirm = page.getByRole('dialog').last();
    expect(await confirm.locator('[data-dialog-message]').textContent()).toBe('Confirmez-vous la planification des RDV ?');
    await confirm.getByRole('button', { name: 'Confirmer' }).click();
    expect((await dialog()).title).toBe('Fonctionnalité indisponible');
    await modal.waitFor({ state: 'detached' });
    expect((await workspace.requestLog()).filter((r) => r.method === 'POST' && !r.path.endsWith('/fetch'))).toEqual([]);
  });
});

describe.skipIf(!shots)('screenshots', () => {
  it('of the "fiche" and "comptabilite" tabs, in French then English', async () => {
    const person = await create('physicalEntity', { Civility: 'Mr', FirstName: 'Paul', LastName: 'Girard' });
    const address = await create('address', { Address1: '12 rue Garibaldi', Zip: '69006', City: 'Lyon', Country: 'France' });
    const site = await create('site', { Name: 'Maison Girard', AddressId: address });
    const id = await newClient({
      Reference: 'GIR001', PhysicalEntityId: person, SiteId: site, Email: 'paul.girard@exemple.fr', MobilePhone: '0612345678', Balance: -12.5,
      BlockInput: true, Iban: 'FR7630006000011234567890189', CommentAboutClient: 'Client fidèle depuis 2012.',
    });
    await newLink(id, site, { PayingClientNumber: 1 });
    for (const language of ['fr', 'en']) {
      await page.evaluate((l) => (globalThis as unknown as { screens: Screens }).screens.setLanguage(l), language);
      await openClient(id);
      await tab(id, 'fiche').click();
      await sheet(id).locator('[data-site-card]').waitFor();
      await page.waitForTimeout(500);
      await page.screenshot({ path: path.join(shots!, `client-fiche-${language}.png`) });
      await tab(id, 'comptabilite').click();
      await page.waitForTimeout(500);
      await page.screenshot({ path: path.join(shots!, `client-comptabilite-${language}.png`) });
    }
    await page.evaluate(() => (globalThis as unknown as { screens: Screens }).screens.setLanguage('fr'));
  });
});
