// The client sheet in Debian's Chromium against the devserver: the banner's title and badges,
// the client's actions (what they send, read from the request log, and what they say), the
// record tabs and the sites and addresses tabs. Server refusals are made with the devserver's
// "route-outcome" hook. With VORLANE_SCREENS_DIR set, screenshots of the tabs go there.
// Build the native devserver first.
import path from 'node:path';
import type { Page, Request } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { waitForStill } from './support/still';
import { type ScreensWindow as W, type ScreensWorkspace } from './support/screensWorkspace';
import { anyDialog, withSheetWorkspace } from './support/sheetWorkspace';

const shots = process.env.VORLANE_SCREENS_DIR;

let workspace: ScreensWorkspace;
let page: Page;
let agencyId: string;
let clientTypeId: string;
let informingStateId: string;
withSheetWorkspace({}, anyDialog, async (opened) => {
  workspace = opened;
  page = opened.page;
  // Agencies are written by administrators only: the server's first one serves.
  agencyId = (await page.evaluate(() => (globalThis as unknown as { screens: Screens }).screens.firstId('agency')))!;
  clientTypeId = await workspace.create('clientType', { Label: 'Propriétaire' });
  // The page reads the states that inform the client once, with its first client sheet.
  informingStateId = `qs-${Math.random().toString(36).slice(2, 10)}`;
  await workspace.hook('act-as', {
    userId: workspace.userId,
    entity: 'quotationState',
    method: 'POST',
    body: [{ Id: informingStateId, Label: 'Envoyé au client', InformClient: true, AvailableOnExtranet: false }],
  });
});

type Screens = W['screens'] & {
  createLocal(endpoint: string, values: Record<string, unknown>): string;
  changes(endpoint: string, id: string): { storeName: string; id: string; kind: string }[];
  listAction(endpoint: string, actionId: string, id: string): Promise<void>;
  listActionDisabled(endpoint: string, actionId: string, records: Record<string, unknown>[]): boolean;
  setLanguage(language: string): Promise<unknown>;
  findRecord(endpoint: string, field: string, value: unknown): string | null;
  createdCount(endpoint: string): number;
  firstId(endpoint: string): Promise<string | null>;
  saveClientAddress(id: string): Promise<void>;
  openPeriodicGenerationForAll(): void;
  dropToken(): void;
  restoreToken(): void;
  closeTab(id: string): void;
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
  const box = page.locator('[role=dialog]:has([data-dialog-message])').last();
  await box.waitFor();
  // Held as the element itself: once it goes, the locator would find the dialog under it.
  const element = (await box.elementHandle())!;
  const shown = { title: (await box.locator('h3').textContent()) ?? '', message: (await box.locator('[data-dialog-message]').textContent()) ?? '' };
  await box.getByRole('button', { name: 'OK' }).click();
  await element.waitForElementState('hidden');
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
    { name: 'a negative balance in the error colour', balance: -12.5, expected: ['Solde : -12,50\u00a0€', 'error'] },
    { name: 'a zero balance in the success colour', balance: 0, expected: ['Solde : 0,00\u00a0€', 'success'] },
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

  it('bills the contracts one by one, stops at the first refusal and passes over a period billed already', async () => {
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

    // Billed already for its period, the first is passed over: the second alone is billed.
    await workspace.hook('route-outcome', { route: `contract/${contracts[1]}/bill`, status: 0 });
    await action(id, 'billContracts').locator('button').click();
    expect(await dialog()).toEqual({ title: 'Facturer les contrats', message: '1 contrat(s) facturé(s) ; 1 déjà facturé(s) pour leur période.' });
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
    expect(await dialog()).toEqual({ title: 'C.A. annuels', message: '2024 : 1\u202f234,50 €\n2025 : 99,00 €' });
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

  it('the periodic planning dialog for every client waits for both dates and an agency', async () => {
    await page.evaluate(() => (globalThis as unknown as { screens: Screens }).screens.openPeriodicGenerationForAll());
    const modal = page.getByTestId('periodic-generation-modal');
    await modal.waitFor();
    expect(await modal.getByText('Pour tous les clients et leurs appareils').count()).toBe(1);
    const plan = modal.getByRole('button', { name: 'Planifier' });
    expect(await plan.isDisabled()).toBe(true);
    for (const [label, date] of [['Période du', '01/01/2026'], ['Période au', '31/12/2026']]) {
      await modal.getByLabel(label!).fill(date!);
      await modal.getByLabel(label!).press('Enter');
    }
    await page.waitForTimeout(300);
    expect(await plan.isDisabled()).toBe(true);
    await modal.locator('[data-combobox]').first().click();
    await page.locator('[data-combobox-list] [role="option"]').first().click();
    await expect.poll(() => plan.isDisabled()).toBe(false);
    await modal.getByRole('button', { name: 'Fermer' }).click();
    await modal.waitFor({ state: 'detached' });
  });

  it('without a token says "Token d\'authentification manquant" under the action\'s name and sends nothing', async () => {
    const id = await newClient({ Reference: `TK${uid()}`.toUpperCase().slice(0, 10) });
    await openClient(id);
    await tab(id, 'comptabilite').click();
    const turnover = sheet(id).getByRole('button', { name: 'C.A. annuels' });
    await turnover.waitFor();
    // What the page sends while it has no token, as it sends it: the server's log would also
    // count a query of the sheet's own sent earlier, with its token, and come in late on a
    // busy machine.
    const sent: string[] = [];
    const onRequest = (request: Request) => void (request.method() !== 'GET' && sent.push(`${request.method()} ${request.url()}`));
    await page.evaluate(() => (globalThis as unknown as { screens: Screens }).screens.dropToken());
    page.on('request', onRequest);
    try {
      await turnover.click();
      expect(await dialog()).toEqual({ title: 'C.A. annuels', message: "Token d'authentification manquant" });
      await action(id, 'geolocate').locator('button').click();
      expect(await dialog()).toEqual({ title: 'Compléter coordonnées', message: "Token d'authentification manquant" });
    } finally {
      page.off('request', onRequest);
      await page.evaluate(() => (globalThis as unknown as { screens: Screens }).screens.restoreToken());
    }
    expect(sent).toEqual([]);
  });

  it('a payer count or informing state that cannot be read shows no badge, and says nothing', async () => {
    const id = await newClient({ Reference: `QF${uid()}`.toUpperCase().slice(0, 10) });
    const link = await newLink(id, await create('site', { Name: `Site ${uid()}` }), { PayingClientNumber: 1 });
    const flags = [
      'Printed', 'PriceIncludingTax', 'CustomerOrder', 'ByTechnician', 'DoNotPrintTotals', 'Model', 'Completed', 'Invoiced', 'Validated', 'MobileModel',
      'PdfOnExtranet', 'KvarnMention1Yes', 'KvarnMention2Yes', 'KvarnMention2No', 'KvarnMention3Yes', 'KvarnMention3No', 'KvarnMention4Yes',
      'KvarnMention4No', 'KvarnMention4Read', 'KvarnMention5Yes',
    ];
    await serverCreate('quotation', {
      Id: `q-${uid()}`, QuotationNumber: `D${uid()}`, Date: '2025-04-01T00:00:00', SiteClientId: link, AgencyId: agencyId, QuotationStateId: informingStateId,
      ...Object.fromEntries(flags.map((f) => [f, false])),
    });
    // The banner's two queries about this client answer 500; everything else goes through.
    const failed: string[] = [];
    const banner = (url: URL) => /\/(siteclient|quotation)\/fetch$/i.test(url.pathname);
    await page.route(banner, async (route) => {
      const body = route.request().postData() ?? '';
      if (body.includes(id) && /PayingClientNumber|QuotationStateId/.test(body)) {
        failed.push(new URL(route.request().url()).pathname);
        await route.fulfill({ status: 500, contentType: 'application/json', body: '{"Message":"panne"}' });
      } else await route.continue();
    });
    try {
      await openClient(id);
      await expect.poll(() => [...new Set(failed)].sort()).toEqual(['/api/quotation/fetch', '/api/siteclient/fetch']);
      await page.waitForTimeout(300);
      expect([await badges(id, 'Payeur'), await badges(id, 'Devis')]).toEqual([[], []]);
    } finally {
      await page.unroute(banner);
    }
    // The same client, its queries answered: both badges.
    await page.evaluate((c) => (globalThis as unknown as { screens: Screens }).screens.closeTab(`client-${c}`), id);
    await openClient(id);
    await expect.poll(() => badges(id, 'Payeur')).toEqual([['Payeur (1 site)', 'warning']]);
    await expect.poll(async () => (await badges(id, 'Devis')).map(([text]) => text)).toEqual(['Devis Envoyé au client']);
  });
});

/** Sets a company parameter in the page (its record created when the page has none). */
async function setParameter(name: string, value: string, type: string) {
  await page.evaluate(
    ([n, v, t]) => {
      const s = (globalThis as unknown as { screens: Screens }).screens;
      const found = s.findRecord('parameter', 'Name', n!);
      if (found) s.update('parameter', found, { Value: v, Type: t });
      else s.createLocal('parameter', { Name: n, Value: v, Type: t });
    },
    [name, value, type],
  );
}
const record = (endpoint: string, id: string) => page.evaluate(([e, i]) => (globalThis as W).screens.record(e!, i!), [endpoint, id]);
const changes = (endpoint: string, id: string) =>
  page.evaluate(([e, i]) => (globalThis as unknown as { screens: Screens }).screens.changes(e!, i!).map((c) => `${c.kind} ${c.storeName}`).sort(), [endpoint, id]);

describe('the record tabs', () => {
  it('keeps the reference upper-case and ten characters long', async () => {
    const id = await newClient({ Reference: `R${uid()}`.toUpperCase().slice(0, 8) });
    await openClient(id);
    const input = sheet(id).locator('[data-field=Reference] input');
    await input.fill('abcdefghijkl');
    await input.press('Enter');
    await expect.poll(async () => (await record('client', id))?.Reference).toBe('ABCDEFGHIJ');
  });

  it('switching a saved physical client to legal and back keeps its person record and sends no deletion', async () => {
    const person = await create('physicalEntity', { LastName: 'Roux' });
    const id = await newClient({ Reference: `PS${uid()}`.toUpperCase().slice(0, 8), PhysicalEntityId: person });
    await openClient(id);
    const choice = sheet(id).getByRole('combobox', { name: 'Personnalité juridique' });
    const pick = async (label: string) => {
      await choice.click();
      await page.getByRole('option', { name: label }).click();
    };
    await pick('Personne morale');
    await expect.poll(async () => (await record('client', id))?.PhysicalEntityId ?? null).toBeNull();
    expect(await sheet(id).locator('[data-field=Siret]').count()).toBe(1);
    await pick('Personne physique');
    await expect.poll(async () => (await record('client', id))?.PhysicalEntityId).toBe(person);
    // Neither a new company nor the deletion of the person is left to save.
    expect((await changes('client', id)).filter((c) => !c.endsWith(' client'))).toEqual([]);
    await workspace.clearRequestLog();
    await sheet(id).locator('[data-sheet-action="save"] button').click();
    await page.waitForTimeout(500);
    expect((await workspace.requestLog()).filter((r) => r.method === 'DELETE')).toEqual([]);
  });

  it('unticking "Divers" on a mask of 7 leaves 6', async () => {
    const id = await newClient({ Reference: `M${uid()}`.toUpperCase().slice(0, 8), Email: 'a@exemple.fr', ReceptionEmailType: 7 });
    await openClient(id);
    await sheet(id).locator('[data-field=Email] button').last().click();
    await page.locator('[data-reception-options]').getByText('Divers', { exact: true }).click();
    await expect.poll(async () => (await record('client', id))?.ReceptionEmailType).toBe(6);
  });

  it('caps the auxiliary at the company length, and not at all at 0; no IBAN or turnover button on a new client', async () => {
    const id = await newClient({ Reference: `AX${uid()}`.toUpperCase().slice(0, 8) });
    await openClient(id);
    await tab(id, 'comptabilite').click();
    const input = sheet(id).locator('[data-field=Auxiliary] input');
    await setParameter('auxiliaryLength', '8', 'int');
    await expect.poll(() => input.getAttribute('maxlength')).toBe('8');
    await setParameter('auxiliaryLength', '0', 'int');
    await expect.poll(() => input.getAttribute('maxlength')).toBeNull();
    expect(await sheet(id).getByRole('button', { name: 'C.A. annuels' }).count()).toBe(1);

    const fresh = await page.evaluate(() => (globalThis as unknown as { screens: Screens }).screens.createLocal('client', {}));
    await openClient(fresh);
    await tab(fresh, 'comptabilite').click();
    await sheet(fresh).locator('[data-field=Auxiliary]').waitFor();
    expect(await sheet(fresh).getByRole('button', { name: 'C.A. annuels' }).count()).toBe(0);
    expect(await sheet(fresh).getByRole('button', { name: "Mettre à jour l'IBAN dans les encaissements" }).count()).toBe(0);
  });

  it('hides the additional information while the company does not use it, even with definitions', async () => {
    await serverCreate('additionalInformation', { Id: `ai-${uid()}`, LinkType: 'Client', Label: 'Code portail', Order: 1 });
    const id = await newClient({ Reference: `AI${uid()}`.toUpperCase().slice(0, 8) });
    await setParameter('clientInformation', 'false', 'bit');
    await openClient(id);
    await tab(id, 'comptabilite').click();
    await sheet(id).locator('[data-field=Auxiliary]').waitFor();
    expect(await sheet(id).getByText('Informations supplémentaires').count()).toBe(0);
    await setParameter('clientInformation', 'true', 'bit');
    await expect.poll(() => sheet(id).getByText('Informations supplémentaires').count()).toBe(1);
    await setParameter('clientInformation', 'false', 'bit');
  });
});

describe('the sites', () => {
  it('the favourite site panel offers a choice until a link is there; a new site leaves the sheet changed', async () => {
    const site = await create('site', { Name: `Sans lien ${uid()}` });
    const id = await newClient({ Reference: `FS${uid()}`.toUpperCase().slice(0, 8), SiteId: site });
    await openClient(id);
    const create_ = sheet(id).getByRole('button', { name: 'Créer un nouveau site' });
    await create_.waitFor();
    expect(await sheet(id).getByText('Assigner un site existant').count()).toBe(1);
    await create_.click();
    await sheet(id).locator('[data-site-card]').waitFor();
    expect(await changes('client', id)).toEqual(['created site', 'created siteClient', 'modified client']);
  });

  it('the favourite site panel says "Chargement..." while the relations load, then offers the choice', async () => {
    const site = await create('site', { Name: `Attente ${uid()}` });
    const id = await newClient({ Reference: `LD${uid()}`.toUpperCase().slice(0, 8), SiteId: site });
    // The sheet's queries for the client and for its links are held until the panel was seen waiting.
    let release: () => void = () => undefined;
    const held = new Promise<void>((resolve) => (release = resolve));
    let seen = 0;
    const relations = (url: URL) => /\/(client|siteclient)\/fetch$/i.test(url.pathname);
    await page.route(relations, async (route) => {
      if ((route.request().postData() ?? '').includes(id)) {
        seen += 1;
        await held;
      }
      await route.continue();
    });
    try {
      await openClient(id);
      const loading = sheet(id).locator('[data-favorite-site-loading]');
      await loading.waitFor();
      expect(await loading.textContent()).toBe('Chargement...');
      expect(await sheet(id).getByText('Assigner un site existant').count()).toBe(0);
      expect(seen).toBeGreaterThan(0);
      release();
      await sheet(id).getByRole('button', { name: 'Créer un nouveau site' }).waitFor();
      expect(await loading.count()).toBe(0);
      expect(await sheet(id).getByText('Assigner un site existant').count()).toBe(1);
    } finally {
      release();
      await page.unroute(relations);
    }
  });

  it('shows the coverage, sets the primary site with one save, and marks a site whose address alone changed', async () => {
    const address = await create('address', { Address1: '5 cours Lafayette', Zip: '69003', City: 'Lyon' });
    const site = await create('site', { Name: `Lafayette ${uid()}`, AddressId: address });
    const other = await create('site', { Name: `Autre ${uid()}` });
    const id = await newClient({ Reference: `ST${uid()}`.toUpperCase().slice(0, 8), SiteId: other });
    await newLink(id, other);
    await newLink(id, site, { PieceMaintenance: true, LabourRepair: true });
    await openClient(id);
    await tab(id, 'sites').click();
    const cells = sheet(id).locator('[data-coverage-cell]');
    await expect.poll(() => cells.count()).toBe(2);
    const marks = await cells.first().evaluate((cell) =>
      [...cell.querySelectorAll('[data-coverage-mark]')].slice(0, 6).map((m) => (m.textContent ?? '').replace(/[✓✗]/g, '')),
    );
    expect(marks).toEqual(['P', 'Ma', 'D', 'P', 'Ma', 'D']);
    if (shots) await page.screenshot({ path: path.join(shots, 'client-sites.png') });

    const row = sheet(id).locator(`td[data-item-id="${site}"]`).first();
    await row.click();
    await workspace.clearRequestLog();
    await sheet(id).getByRole('button', { name: 'Définir comme site principal' }).click();
    const confirm = page.getByRole('dialog').last();
    await confirm.getByRole('button', { name: 'Définir comme site principal' }).click();
    await expect.poll(async () => (await workspace.requestLog()).filter((r) => r.method === 'PATCH').map((r) => r.path)).toEqual(['/api/client']);
    expect((await record('client', id))?.SiteId).toBe(site);

    await page.evaluate((a) => (globalThis as W).screens.update('address', a, { City: 'Villeurbanne' }), address);
    const cell = sheet(id).locator(`td[data-item-id="${site}"][data-field="_grouped.Adresse"]`);
    await expect.poll(() => cell.getAttribute('data-modified')).toBe('true');
    expect(await sheet(id).locator(`td[data-item-id="${site}"][data-field="_grouped.Acces"]`).getAttribute('data-modified')).not.toBe('true');
    await page.evaluate((a) => (globalThis as W).screens.update('address', a, { City: 'Lyon' }), address);
  });

  it('the add-site dialog refuses a second current link, and "Retour" or closing leaves nothing behind', async () => {
    const site = await create('site', { Name: `Courant ${uid()}` });
    const id = await newClient({ Reference: `AS${uid()}`.toUpperCase().slice(0, 8), SiteId: site });
    await newLink(id, site);
    await openClient(id);
    await tab(id, 'sites').click();
    const count = () => page.evaluate(() => ['site', 'siteClient'].map((e) => (globalThis as unknown as { screens: Screens }).screens.createdCount(e)));
    const before = await count();
    await sheet(id).getByRole('button', { name: 'Ajouter un site' }).click();
    const modal = page.getByTestId('add-client-site-modal');
    await modal.getByRole('button', { name: 'Créer un nouveau site' }).click();
    await modal.locator('[data-site-card]').waitFor();
    expect(await count()).toEqual([before[0]! + 1, before[1]! + 1]);
    await modal.getByRole('button', { name: 'Retour' }).click();
    expect(await count()).toEqual(before);
    await modal.getByRole('button', { name: 'Créer un nouveau site' }).click();
    await modal.getByRole('button', { name: 'Fermer' }).click();
    await modal.waitFor({ state: 'detached' });
    expect(await count()).toEqual(before);

    await sheet(id).getByRole('button', { name: 'Ajouter un site' }).click();
    await modal.locator('[data-site-choice] button').first().click();
    await page.getByRole('option').filter({ hasText: 'Courant' }).first().click();
    expect(await dialog()).toEqual({
      title: 'Attention',
      message: "Un lien vers ce site existe déjà sans période définie. Veuillez d'abord renseigner les dates du lien existant.",
    });
    expect(await count()).toEqual(before);
    await modal.getByRole('button', { name: 'Fermer' }).click();
  });
});

describe('the addresses', () => {
  it('a new row is a contact; its reception mask takes "Facture" then "Devis"; a row save sends its new address first', async () => {
    const id = await newClient({ Reference: `AD${uid()}`.toUpperCase().slice(0, 8) });
    const address = await create('address', { Address1: '8 rue Félix Viallet', Zip: '38000', City: 'Grenoble' });
    const kept = await create('clientAddress', { ClientId: id, AddressType: 'billing', ContractHolder: false, Name: 'Compta', AddressId: address });
    await openClient(id);
    await tab(id, 'adresses').click();
    // The table's own "add" makes the row.
    const table = sheet(id).locator(`[data-client-addresses="${id}"]`);
    await table.locator(`td[data-item-id="${kept}"]`).first().waitFor();
    await table.locator('[data-action-id="add"] button').click();
    const rowIds = () => table.locator('td[data-item-id]').evaluateAll((els) => [...new Set(els.map((e) => e.getAttribute('data-item-id')!))]);
    await expect.poll(async () => (await rowIds()).length).toBe(2);
    const created = (await rowIds()).find((r) => r !== kept)!;
    const made = await record('clientAddress', created);
    expect([made?.ClientId, made?.AddressType, made?.ContractHolder]).toEqual([id, 'contact', false]);
    expect(await table.locator(`td[data-item-id="${created}"] [data-address-type="contact"]`).count()).toBe(1);
    await sheet(id).locator(`td[data-item-id="${created}"]`).first().click();
    const drawer = page.locator(`[data-address-drawer="${created}"]`);
    await drawer.locator('[data-field=Email] input').fill('contact@exemple.fr');
    await drawer.locator('[data-field=Email] input').press('Enter');
    await drawer.locator('[data-field=Email] button').last().click();
    const options = page.locator('[data-reception-options]');
    await options.getByText('Facture', { exact: true }).click();
    await options.getByText('Devis', { exact: true }).click();
    await expect.poll(async () => (await record('clientAddress', created))?.EmailReceptionType).toBe(6);
    await options.getByText('Facture', { exact: true }).click();
    await expect.poll(async () => (await record('clientAddress', created))?.EmailReceptionType).toBe(2);
    await page.keyboard.press('Escape');

    // An address typed for the new row goes before it; the saved row's untouched address is not sent.
    const newAddress = await page.evaluate((c) => {
      const s = (globalThis as unknown as { screens: Screens }).screens;
      const a = s.createLocal('address', { Address1: '1 place Bellecour', Zip: '69002', City: 'Lyon' });
      s.update('clientAddress', c, { AddressId: a });
      return a;
    }, created);
    await workspace.clearRequestLog();
    await page.evaluate((c) => (globalThis as unknown as { screens: Screens }).screens.saveClientAddress(c), created);
    expect((await workspace.requestLog()).filter((r) => r.method !== 'GET' && !r.path.endsWith('/fetch')).map((r) => `${r.method} ${r.path}`)).toEqual([
      'POST /api/address',
      'POST /api/clientaddress',
    ]);
    expect(JSON.parse((await workspace.requestLog())[0]!.body)[0].Id).toBe(newAddress);
    await page.evaluate((k) => (globalThis as W).screens.update('clientAddress', k, { Name: 'Comptabilité' }), kept);
    await workspace.clearRequestLog();
    await page.evaluate((k) => (globalThis as unknown as { screens: Screens }).screens.saveClientAddress(k), kept);
    expect((await workspace.requestLog()).filter((r) => r.method !== 'GET' && !r.path.endsWith('/fetch')).map((r) => `${r.method} ${r.path}`)).toEqual([
      'PATCH /api/clientaddress',
    ]);
    if (shots) await page.screenshot({ path: path.join(shots, 'client-addresses.png') });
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
      await waitForStill(page);
      await page.screenshot({ path: path.join(shots!, `client-fiche-${language}.png`) });
      await tab(id, 'comptabilite').click();
      await waitForStill(page);
      await page.screenshot({ path: path.join(shots!, `client-comptabilite-${language}.png`) });
    }
    await page.evaluate(() => (globalThis as unknown as { screens: Screens }).screens.setLanguage('fr'));
  });
});
