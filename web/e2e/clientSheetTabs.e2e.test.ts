// The client sheet's contracts, park, anomalies, history and documents tabs and the contract
// sheet in Debian's Chromium against the devserver. Records the demo lacks (site devices,
// anomalies, receipts and their allocations, documents) are made through the "act-as" hook;
// what reaches the server is read from the request log. With VORLANE_SCREENS_DIR set,
// screenshots of the tabs go there. Build the native devserver first.
import path from 'node:path';
import type { Page } from 'playwright-core';
import { beforeAll, describe, expect, it } from 'vitest';
import { type ScreensWindow as W, type ScreensWorkspace } from './support/screensWorkspace';
import { anyDialog, withSheetWorkspace } from './support/sheetWorkspace';

const shots = process.env.VORLANE_SCREENS_DIR;

let workspace: ScreensWorkspace;
let page: Page;
let agencyId: string;
let clientTypeId: string;
withSheetWorkspace({}, anyDialog, async (opened) => {
  workspace = opened;
  page = opened.page;
  agencyId = (await page.evaluate(() => (globalThis as unknown as { screens: Screens }).screens.firstId('agency')))!;
  clientTypeId = await workspace.create('clientType', { Label: 'Propriétaire' });
});

type Screens = W['screens'] & {
  createLocal(endpoint: string, values: Record<string, unknown>): string;
  findRecord(endpoint: string, field: string, value: unknown): string | null;
  createdCount(endpoint: string): number;
  forget(endpoint: string, ids: string[]): void;
  firstId(endpoint: string): Promise<string | null>;
  closeTab(id: string): void;
  listAction(endpoint: string, actionId: string, id: string): Promise<void>;
};
const create = (endpoint: string, values: Record<string, unknown>) => workspace.create(endpoint, values);
const uid = () => Math.random().toString(36).slice(2, 10);
const newId = () => crypto.randomUUID();
/** Written on the server as the signed-in user, without the page's rules. */
const serverCreate = async (entity: string, record: Record<string, unknown>) => {
  const id = (record.Id as string | undefined) ?? newId();
  await workspace.hook('act-as', { userId: workspace.userId, entity, method: 'POST', body: [{ ...record, Id: id }] });
  return id;
};
const record = (endpoint: string, id: string) => page.evaluate(([e, i]) => (globalThis as W).screens.record(e!, i!), [endpoint, id]);
const update = (endpoint: string, id: string, values: Record<string, unknown>) =>
  page.evaluate(([e, i, v]) => (globalThis as W).screens.update(e as string, i as string, v as Record<string, unknown>), [endpoint, id, values] as const);
const today = () => page.evaluate(() => {
  const d = new Date();
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
});
const writes = async () => (await workspace.requestLog()).filter((r) => r.method !== 'GET' && !r.path.endsWith('/fetch'));

const CLIENT = { UnderContract: false, BlockInput: false, IsProspect: false, ToNotRemind: false, NoMail: false, NoDocumentInMail: false };
const newClient = async (name = 'Martin') =>
  create('client', { ...CLIENT, AgencyId: agencyId, PhysicalEntityId: await create('physicalEntity', { LastName: name }), Reference: `C${uid()}`.toUpperCase().slice(0, 10) });
const LINK = {
  EntryDate: '2025-01-01T00:00:00',
  PieceMaintenance: false, LabourMaintenance: false, TravelMaintenance: false,
  PieceRepair: false, LabourRepair: false, TravelRepair: false, Notice: false, Quotation: false,
};
const newLink = (clientId: string, siteId: string, values: Record<string, unknown> = {}) =>
  create('siteClient', { ...LINK, ClientTypeId: clientTypeId, ClientId: clientId, SiteId: siteId, ...values });
const CONTRACT = { CreationDate: '2025-01-01T00:00:00', Active: true, MaintenanceDone: false, InvoicedMaintenance: false, PrintedProposal: false, InvoiceIfMaintenance: false, PrintedRenewal: false };
const newContract = (siteClientId: string, values: Record<string, unknown> = {}) =>
  serverCreate('contract', { ...CONTRACT, AgencyId: agencyId, SiteClientId: siteClientId, ContractNumber: `K${uid()}`, ...values });
const DEVICE = { UnderActiveContract: false, Obsolete: false };

const sheet = (tabId: string) => page.locator(`[data-entity-sheet="${tabId}"]`);
async function open(endpoint: string, id: string) {
  await page.evaluate(([e, i]) => (globalThis as W).screens.openSheet(e!, i!), [endpoint, id]);
  await sheet(`${endpoint}-${id}`).locator('[data-sheet-title]').waitFor();
}
const tab = (tabId: string, name: string) => sheet(tabId).locator(`[data-sheet-tab-button="${name}"]`);
const cell = (tabId: string, rowId: string, field: string) => sheet(tabId).locator(`td[data-item-id="${rowId}"][data-field="${field}"]`);
const rowIds = (tabId: string, field: string) =>
  sheet(tabId).locator(`td[data-field="${field}"]`).evaluateAll((cells) => cells.map((c) => c.getAttribute('data-item-id')!));
const tableAction = (tabId: string, id: string) => sheet(tabId).locator(`[data-action-id="${id}"] button`);

async function dialog(): Promise<{ title: string; message: string }> {
  const box = page.locator('[role=dialog]:has([data-dialog-message])').last();
  await box.waitFor();
  const element = (await box.elementHandle())!;
  const shown = { title: (await box.locator('h3').textContent()) ?? '', message: (await box.locator('[data-dialog-message]').textContent()) ?? '' };
  await box.getByRole('button', { name: 'OK' }).click();
  await element.waitForElementState('hidden');
  return shown;
}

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

describe('the contracts tab', () => {
  let client: string;
  let own: string;
  let paid: string;
  let cancelled: string;
  let elsewhere: string;
  beforeAll(async () => {
    client = await newClient('Contrats');
    const other = await newClient('Voisin');
    const home = await create('site', { Name: `Maison ${uid()}` });
    const away = await create('site', { Name: `Ailleurs ${uid()}` });
    const link = await newLink(client, home);
    const otherLink = await newLink(other, away);
    own = await newContract(link, { ContractNumber: 'A-001', Invoicing: 4 });
    paid = await newContract(otherLink, { ContractNumber: 'A-002', PayingClientId: client });
    cancelled = await newContract(link, { ContractNumber: 'A-003', CancellationDate: '2025-03-01T00:00:00', Invoicing: 12 });
    elsewhere = await newContract(otherLink, { ContractNumber: 'A-004' });
  });
  const tabId = () => `client-${client}`;

  it('lists the contracts of the links and those the client pays elsewhere, with the invoicing as its option or the value', async () => {
    await open('client', client);
    await tab(tabId(), 'contrats').click();
    await expect.poll(() => rowIds(tabId(), '_grouped.ContractInfo')).toEqual([own, paid, cancelled]);
    expect(await rowIds(tabId(), '_grouped.ContractInfo')).not.toContain(elsewhere);
    expect(await cell(tabId(), own, '_grouped.Invoicing').locator('[data-contract-invoicing]').textContent()).toBe('4');
    expect(await cell(tabId(), paid, '_grouped.Invoicing').locator('[data-contract-invoicing]').textContent()).toBe('—');
    expect(await cell(tabId(), cancelled, '_grouped.Invoicing').locator('[data-contract-invoicing]').textContent()).toBe('Annuelle');
    if (shots) await page.screenshot({ path: path.join(shots, 'client-contracts.png') });
  });

  it('gives the actions their default tooltips with two rows, and a cancelled contract the lock reason', async () => {
    await open('client', client);
    await tab(tabId(), 'contrats').click();
    await cell(tabId(), cancelled, '_grouped.ContractInfo').click();
    await expect.poll(() => tableAction(tabId(), 'cancel-contract').getAttribute('title')).toBe('Contrat déjà résilié');
    expect(await tableAction(tabId(), 'cancel-contract').isDisabled()).toBe(true);
    expect(await tableAction(tabId(), 'open-contract-invoice').getAttribute('title')).toBe('Aucune facture rattachée au contrat');

    await cell(tabId(), own, '_grouped.ContractInfo').click();
    await cell(tabId(), paid, '_grouped.ContractInfo').click({ modifiers: ['Control'] });
    await expect.poll(() => tableAction(tabId(), 'cancel-contract').getAttribute('title')).toBe('Résilier le contrat');
    expect(await tableAction(tabId(), 'cancel-contract').isDisabled()).toBe(true);
    expect(await tableAction(tabId(), 'open-contract-invoice').getAttribute('title')).toBe('Ouvrir la facture');
    expect(await tableAction(tabId(), 'open-contract-invoice').isDisabled()).toBe(true);
  });

  it('marks the dates cell alone when only the deadline changes', async () => {
    await open('client', client);
    await tab(tabId(), 'contrats').click();
    await cell(tabId(), paid, '_grouped.Dates').waitFor();
    await update('contract', paid, { Deadline: '2030-12-31T00:00:00' });
    await expect.poll(() => cell(tabId(), paid, '_grouped.Dates').getAttribute('data-modified')).toBe('true');
    for (const field of ['_grouped.Invoicing', '_grouped.Financial', '_grouped.ContractInfo'])
      expect(await cell(tabId(), paid, field).getAttribute('data-modified')).not.toBe('true');
    await page.evaluate((i) => (globalThis as W).screens.update('contract', i, { Deadline: null }), paid);
  });

  it('a confirmed cancellation of an active contract sets the date (today by default) and the reason, keeps it active and sends nothing', async () => {
    const reason = await create('cancellationReason', { Label: `Déménagement ${uid()}` });
    await open('client', client);
    await tab(tabId(), 'contrats').click();
    await cell(tabId(), own, '_grouped.ContractInfo').click();
    // An amount changed first: the financial cell is already marked modified when the command runs.
    const amount = (await record('contract', own))!.AmountWithoutTax;
    await update('contract', own, { AmountWithoutTax: 1234 });
    await expect.poll(() => cell(tabId(), own, '_grouped.Financial').getAttribute('data-modified')).toBe('true');
    await workspace.clearRequestLog();
    await tableAction(tabId(), 'cancel-contract').click();
    const modal = page.getByTestId('contract-cancellation');
    await modal.waitFor();
    expect(await modal.getByRole('alert').textContent()).toBe('Le contrat résilié est toujours ACTIF.');
    await modal.locator('[data-combobox]').first().click();
    await page.getByRole('option').filter({ hasText: 'Déménagement' }).first().click();
    await modal.getByRole('button', { name: 'Résilier', exact: true }).click();
    await modal.waitFor({ state: 'detached' });
    const after = (await record('contract', own))!;
    expect(String(after.CancellationDate).slice(0, 10)).toBe(await today());
    expect(after.CancellationReasonId).toBe(reason);
    expect(after.Active).toBe(true);
    // The row's cells show the command's change, not only the badge and the side panel.
    const [y, m, d] = (await today()).split('-');
    await expect.poll(() => cell(tabId(), own, '_grouped.Financial').textContent()).toContain(`${d}/${m}/${y}`);
    expect(await writes()).toEqual([]);
    await page.evaluate(([i, a]) => (globalThis as W).screens.update('contract', i as string, { CancellationDate: null, CancellationReasonId: null, AmountWithoutTax: a }), [own, amount] as const);
  });
});

describe('the park', () => {
  it('hides a site where the client only pays while "Sites propres" is on, and lists a device placed twice once', async () => {
    const client = await newClient('Parc');
    const home = await create('site', { Name: `Propre ${uid()}` });
    const second = await create('site', { Name: `Second ${uid()}` });
    const payer = await create('site', { Name: `Payeur ${uid()}` });
    await newLink(client, home);
    await newLink(client, second);
    await newLink(client, payer, { PayingClientNumber: 1 });
    const atHome = await serverCreate('device', { ...DEVICE, SerialNumber: 'SN-HOME', SiteId: home });
    const atPayer = await serverCreate('device', { ...DEVICE, SerialNumber: 'SN-PAYER', SiteId: payer });
    const twice = await serverCreate('device', { ...DEVICE, SerialNumber: 'SN-TWICE', SiteId: home });
    await serverCreate('siteDevice', { DeviceId: atHome, SiteId: home, EntryDate: '2024-01-01T00:00:00' });
    await serverCreate('siteDevice', { DeviceId: atPayer, SiteId: payer, EntryDate: '2024-01-01T00:00:00' });
    await serverCreate('siteDevice', { DeviceId: twice, SiteId: home, EntryDate: '2024-02-01T00:00:00' });
    await serverCreate('siteDevice', { DeviceId: twice, SiteId: second, EntryDate: '2024-03-01T00:00:00' });
    const tabId = `client-${client}`;
    await open('client', client);
    await tab(tabId, 'parc').click();
    await expect.poll(async () => (await rowIds(tabId, '_grouped.DeviceInfo')).sort()).toEqual([atHome, twice].sort());
    expect(await sheet(tabId).locator('[data-filter-chip="ownedSitesOnly"]').count()).toBe(1);
    if (shots) await page.screenshot({ path: path.join(shots, 'client-park.png') });
    await sheet(tabId).locator('[data-filter-chip="ownedSitesOnly"] button').last().click();
    await expect.poll(async () => (await rowIds(tabId, '_grouped.DeviceInfo')).sort()).toEqual([atHome, atPayer, twice].sort());
  });

  it('loads the placements and devices of its sites when the session has not cached them', async () => {
    const client = await newClient('Charge');
    const home = await create('site', { Name: `Charge ${uid()}` });
    await newLink(client, home);
    const device = await serverCreate('device', { ...DEVICE, SerialNumber: 'SN-LOAD', SiteId: home });
    const placement = await serverCreate('siteDevice', { DeviceId: device, SiteId: home, EntryDate: '2024-01-01T00:00:00' });
    // As in a session opened after they were made: neither is in the stores.
    await expect.poll(() => page.evaluate((d) => (globalThis as W).screens.record('device', d) !== null, device)).toBe(true);
    await page.evaluate(([d, p]) => {
      const w = globalThis as unknown as { screens: Screens };
      w.screens.forget('device', [d!]);
      w.screens.forget('siteDevice', [p!]);
    }, [device, placement]);
    const tabId = `client-${client}`;
    await open('client', client);
    await tab(tabId, 'parc').click();
    await expect.poll(async () => rowIds(tabId, '_grouped.DeviceInfo')).toEqual([device]);
  });

  it('offers every site to a new device of a client without an active site; Escape adds none', async () => {
    const client = await newClient('SansSite');
    const ended = await create('site', { Name: `Ancien ${uid()}` });
    await newLink(client, ended, { ExitDate: '2025-06-30T00:00:00' });
    // A site searched by its name and address: one with an address, as sites have.
    const otherName = `Ailleurs ${uid()}`;
    const other = await create('site', { Name: otherName, AddressId: await create('address', { Address1: '2 rue Neuve', Zip: '69003', City: 'Lyon' }) });
    const tabId = `client-${client}`;
    await open('client', client);
    await tab(tabId, 'parc').click();
    const addButton = sheet(tabId).locator('[data-action-id="add"] button');
    await addButton.click();
    const dialog = page.getByTestId('add-client-device');
    const create_ = dialog.getByRole('button', { name: 'Créer', exact: true });
    expect(await create_.isDisabled()).toBe(true);
    await dialog.locator('[data-combobox]').click();
    await page.locator('[data-combobox-list] input').fill(otherName);
    await page.getByRole('option').filter({ hasText: otherName }).first().click();
    await expect.poll(() => create_.isDisabled()).toBe(false);
    await create_.click();
    await dialog.waitFor({ state: 'detached' });
    const made = await page.evaluate((s) => {
      const w = globalThis as unknown as { screens: Screens };
      const id = w.screens.findRecord('device', 'SiteId', s);
      return id ? { placements: w.screens.liveRows('siteDevice', 'DeviceId', id) } : null;
    }, other);
    expect(made).toEqual({ placements: 1 });
    // Escape closes the dialog without a device.
    const created = () => page.evaluate(() => (globalThis as unknown as { screens: Screens }).screens.createdCount('device'));
    const before = await created();
    await addButton.click();
    await dialog.waitFor();
    await page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' });
    expect(await created()).toBe(before);
  });

  it('selects a device added with "+" for its panel, and the client\'s save stores it with its placement at the site', async () => {
    const client = await newClient('Parc');
    const siteName = `Maison ${uid()}`;
    const site = await create('site', { Name: siteName });
    await newLink(client, site);
    const tabId = `client-${client}`;
    await open('client', client);
    await tab(tabId, 'parc').click();
    await sheet(tabId).locator('[data-action-id="add"] button').click();
    const dialog = page.getByTestId('add-client-device');
    await dialog.locator('[data-combobox]').click();
    await page.getByRole('option').filter({ hasText: siteName }).first().click();
    await dialog.getByRole('button', { name: 'Créer', exact: true }).click();
    await dialog.waitFor({ state: 'detached' });
    const device = await page.evaluate((s) => (globalThis as unknown as { screens: Screens }).screens.findRecord('device', 'SiteId', s), site);
    expect(device).not.toBeNull();
    // The new row is selected: the panel edits it.
    const serial = sheet(tabId).locator('[data-field="SerialNumber"] input');
    await serial.waitFor();
    await serial.fill('SN-PARC-1');
    await serial.press('Tab');
    if (shots) await page.screenshot({ path: path.join(shots, 'client-park-new-device.png') });

    await workspace.clearRequestLog();
    await page.keyboard.press('Control+s');
    await expect.poll(async () => (await writes()).map((r) => `${r.method} ${r.path.replace(/^.*\/api\//, '')} ${r.status}`)).toEqual([
      'POST device 200',
      'POST sitedevice 200',
    ]);
    await expect.poll(() => page.evaluate(([e, i]) => (globalThis as W).screens.isChanged(e!, i!), ['device', device!])).toBe(false);
    // As a fresh session reads it from the server: the device at the site, with its placement.
    const read = async (entity: string, field: string, value: string) => {
      const answer = await fetch(`${workspace.servers.businessRoot}${entity}/fetch`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${workspace.adminToken}` },
        body: JSON.stringify({ Filters: { Operator: 'AND', Conditions: [{ Rule: { [field]: value } }] } }),
      });
      return ((await answer.json()) as { Data: Record<string, unknown>[] }).Data;
    };
    expect((await read('device', 'Id', device!)).map((d) => [d.SiteId, d.SerialNumber])).toEqual([[site, 'SN-PARC-1']]);
    expect((await read('sitedevice', 'DeviceId', device!)).map((p) => [p.SiteId, p.ExitDate])).toEqual([[site, null]]);
  });

  it('moves a device: "Déplacer" stays off for the current site; moving closes the placement and opens one today; "Rendre inactif" only closes', async () => {
    const client = await newClient('Deplacement');
    const from = await create('site', { Name: `Depart ${uid()}` });
    const to = await create('site', { Name: `Arrivee ${uid()}` });
    await newLink(client, from);
    const moved = await serverCreate('device', { ...DEVICE, SerialNumber: 'SN-MOVE', SiteId: from });
    const closed = await serverCreate('device', { ...DEVICE, SerialNumber: 'SN-CLOSE', SiteId: from });
    const placement = await serverCreate('siteDevice', { DeviceId: moved, SiteId: from, EntryDate: '2024-01-01T00:00:00' });
    const other = await serverCreate('siteDevice', { DeviceId: closed, SiteId: from, EntryDate: '2024-01-01T00:00:00' });
    const tabId = `client-${client}`;
    await open('client', client);
    await tab(tabId, 'parc').click();
    await cell(tabId, moved, '_grouped.DeviceInfo').click();
    await tableAction(tabId, 'move-device-site').click();
    const popup = page.getByTestId('move-device-site');
    const move = popup.getByRole('button', { name: 'Déplacer', exact: true });
    expect(await move.isDisabled()).toBe(true);
    const choose = async (name: string) => {
      await popup.locator('[data-move-panel="target"] [data-combobox]').click();
      await page.getByRole('option').filter({ hasText: name }).first().click();
    };
    await choose('Depart');
    expect(await move.isDisabled()).toBe(true);
    await choose('Arrivee');
    await move.click();
    await popup.waitFor({ state: 'detached' });
    const day = await today();
    expect(String((await record('siteDevice', placement))!.ExitDate).slice(0, 10)).toBe(day);
    const fresh = await page.evaluate(
      ([d, s]) => {
        const w = (globalThis as W).screens;
        return { count: w.rows('siteDevice', 'DeviceId', d), open: w.rows('siteDevice', 'SiteId', s) };
      },
      [moved, to],
    );
    expect(fresh.count).toBe(2);
    expect(fresh.open).toBe(1);
    expect((await record('device', moved))!.SiteId).toBe(to);

    await cell(tabId, closed, '_grouped.DeviceInfo').click();
    await tableAction(tabId, 'move-device-site').click();
    await popup.getByRole('button', { name: 'Rendre inactif' }).click();
    await popup.waitFor({ state: 'detached' });
    expect(String((await record('siteDevice', other))!.ExitDate).slice(0, 10)).toBe(day);
    expect(await page.evaluate((d) => (globalThis as W).screens.rows('siteDevice', 'DeviceId', d), closed)).toBe(1);
    expect((await record('device', closed))!.SiteId).toBe(from);
  });

  it('numbers three duplicates of a table of ten rows 11, 12 and 13, each placed from today', async () => {
    const client = await newClient('Doublons');
    const site = await create('site', { Name: `Dix ${uid()}` });
    await newLink(client, site);
    const devices: string[] = [];
    for (let i = 0; i < 10; i++) {
      const d = await serverCreate('device', { ...DEVICE, SerialNumber: `SN-${i}`, SiteId: site, Order: i + 1 });
      await serverCreate('siteDevice', { DeviceId: d, SiteId: site, EntryDate: '2024-01-01T00:00:00' });
      devices.push(d);
    }
    const tabId = `client-${client}`;
    await open('client', client);
    await tab(tabId, 'parc').click();
    await expect.poll(async () => (await rowIds(tabId, '_grouped.DeviceInfo')).length).toBe(10);
    await cell(tabId, devices[0]!, '_grouped.DeviceInfo').click();
    await cell(tabId, devices[1]!, '_grouped.DeviceInfo').click({ modifiers: ['Control'] });
    await cell(tabId, devices[2]!, '_grouped.DeviceInfo').click({ modifiers: ['Control'] });
    await tableAction(tabId, 'duplicate-device').click();
    const copies = await page.evaluate(
      ([s]) => {
        const w = globalThis as unknown as { screens: Screens };
        return [11, 12, 13].map((order) => {
          const id = w.screens.findRecord('device', 'Order', order);
          const placements = id ? w.screens.liveRows('siteDevice', 'DeviceId', id) : 0;
          return { id: id !== null, site: id ? w.screens.record('device', id)?.SiteId === s : false, placements };
        });
      },
      [site],
    );
    expect(copies).toEqual([11, 12, 13].map(() => ({ id: true, site: true, placements: 1 })));
  });
});

describe('the anomalies tab', () => {
  it('fills the type, description and blocking flag from a model', async () => {
    const client = await newClient('Anomalie');
    const type = await create('anomalyType', { Label: `Fuite ${uid()}` });
    await create('anomalyModel', { Label: `Modèle fuite ${uid()}`, Description: 'Fuite de gaz', AnomalyTypeId: type, BlockAppointment: true });
    const anomaly = await serverCreate('anomaly', { ClientId: client, Description: 'à voir', BlockAppointment: false, Processed: false });
    const tabId = `client-${client}`;
    await open('client', client);
    await tab(tabId, 'anomalies').click();
    await sheet(tabId).locator(`td[data-item-id="${anomaly}"]`).first().click();
    const drawer = sheet(tabId).locator(`[data-anomaly-drawer="${anomaly}"]`);
    await drawer.locator('[data-combobox]').first().click();
    await page.getByRole('option').filter({ hasText: 'Modèle fuite' }).first().click();
    await expect.poll(async () => {
      const r = (await record('anomaly', anomaly))!;
      return [r.AnomalyTypeId, r.Description, r.BlockAppointment];
    }).toEqual([type, 'Fuite de gaz', true]);
  });
});

describe('the history and documents', () => {
  let client: string;
  let receipt: string;
  let quotation: string;
  const links: string[] = [];
  beforeAll(async () => {
    client = await newClient('Historique');
    for (let i = 0; i < 3; i++) links.push(await newLink(client, await create('site', { Name: `Hist ${i} ${uid()}` })));
    receipt = await serverCreate('paymentReceipt', {
      ClientId: client, Type: 'C', Amount: 120, Date: '2025-02-01T00:00:00', ForContract: false, TransferredtoAcoounting: false, FromApp: false,
      Cancelled: false, IsFinancingPayment: false, CeePaid: false, AnahPaid: false, Refund: false,
    });
    quotation = await serverCreate('quotation', { SiteClientId: links[0], AgencyId: agencyId, QuotationNumber: `D${uid()}`, Date: '2025-01-15T00:00:00' });
    await serverCreate('paymentReceiptDetail', { PaymentReceiptId: receipt, QuotationId: quotation, Amount: 120 });
    for (let i = 0; i < 3; i++)
      await serverCreate('clientDocument', {
        SiteClientId: links[i], Name: `Doc ${i}`, OnApp: false, InPdf: false, AvailableOnExtranet: false, Tgp: false, ToRead: false, Read: false,
      });
  });
  const tabId = () => `client-${client}`;
  const historyTabs = () => sheet(tabId()).locator('[data-client-history] [role=tab]');

  it('has eleven tabs, twelve when the company is "TRELM47"', async () => {
    await open('client', client);
    await tab(tabId(), 'historique').click();
    await expect.poll(() => historyTabs().count()).toBe(11);
    await setParameter('specific', 'TRELM47', 'string');
    await expect.poll(() => historyTabs().count()).toBe(12);
    await setParameter('specific', 'AUTRE', 'string');
    await expect.poll(() => historyTabs().count()).toBe(11);
  });

  it('asks for the allocations only once a receipt is chosen, opens the quotation they pay, and reuses the pages of a tab left', async () => {
    await workspace.clearRequestLog();
    await open('client', client);
    await tab(tabId(), 'historique').click();
    const receiptCell = sheet(tabId()).locator(`td[data-item-id="${receipt}"]`).first();
    await receiptCell.waitFor();
    const fetches = async (endpoint: string) => (await workspace.requestLog()).filter((r) => r.path === `/api/${endpoint.toLowerCase()}/fetch`);
    expect(await fetches('paymentReceiptDetail')).toEqual([]);
    await receiptCell.click();
    await expect.poll(async () => (await fetches('paymentReceiptDetail')).length).toBe(1);
    expect((await fetches('paymentReceiptDetail'))[0]!.body).toContain('PaymentReceiptId');
    expect((await fetches('paymentReceiptDetail'))[0]!.body).toContain(receipt);

    const before = (await page.evaluate(() => (globalThis as W).screens.tabs())).map((t) => t.id);
    await sheet(tabId()).locator('[data-history-detail] td[data-item-id]').first().dblclick();
    await expect.poll(async () => (await page.evaluate(() => (globalThis as W).screens.tabs())).map((t) => t.id).filter((id) => !before.includes(id))).toEqual([
      `quotation-${quotation}`,
    ]);
    await open('client', client);

    const receipts = (await fetches('paymentReceipt')).length;
    await historyTabs().filter({ hasText: 'Factures' }).click();
    await sheet(tabId()).locator('[data-history-master="factures"]').waitFor();
    await historyTabs().filter({ hasText: 'Encaissements' }).click();
    await sheet(tabId()).locator(`td[data-item-id="${receipt}"]`).first().waitFor();
    expect((await fetches('paymentReceipt')).length).toBe(receipts);
  });

  it('lists the documents of every link of the client', async () => {
    await open('client', client);
    await tab(tabId(), 'documents').click();
    const names = sheet(tabId()).locator('[data-client-documents] td[data-field="Name"]');
    await expect.poll(async () => (await names.allTextContents()).sort()).toEqual(['Doc 0', 'Doc 1', 'Doc 2']);
  });
});

describe('the contract sheet', () => {
  let link: string;
  beforeAll(async () => {
    const client = await newClient('Fiche');
    link = await newLink(client, await create('site', { Name: `Fiche ${uid()}` }));
  });
  const badge = async (id: string) => {
    const b = sheet(`contract-${id}`).locator('[data-sheet-badge]').first();
    return [await b.textContent(), await b.getAttribute('data-sheet-badge')];
  };

  it.each([
    { values: { Active: true, CancellationDate: '2025-01-01T00:00:00' }, expected: ['Actif / Résilié', 'warning'] },
    { values: { Active: true }, expected: ['Actif', 'success'] },
    { values: { Active: false, PrintedProposal: true }, expected: ['Proposé', 'info'] },
    { values: { Active: false, CancellationDate: '2025-01-01T00:00:00' }, expected: ['Résilié', 'error'] },
    { values: { Active: false }, expected: ['Inactif', 'error'] },
  ])('shows the status $expected.0', async ({ values, expected }) => {
    const id = await newContract(link, values);
    await open('contract', id);
    await expect.poll(() => badge(id)).toEqual(expected);
  });

  it('shows the invoice number for a half-yearly contract, and for a yearly one only under a type of 24 months', async () => {
    const long = await serverCreate('contractType', {
      Label: `Long ${uid()}`, ContractDuration: 24, ShowAmountOnWorkOrder: false, SetContractAmount: true, SetMaintenanceDuration: true, TotalGuarantee: false,
      SmallPieceGuarantee: false, NewDeadlineAtPayment: false, NextMaintenanceAtDeadline: false, LoadDeviceInvoice: false, AvailableInApp: false,
      NextFixedMaintenance: false, WithOnCallDuty: false, NoBillingSchedule: false,
    });
    const cases: [Record<string, unknown>, number][] = [[{ Invoicing: 6 }, 1], [{ Invoicing: 12 }, 0], [{ Invoicing: 12, ContractTypeId: long }, 1]];
    for (const [values, shown] of cases) {
      const id = await newContract(link, values);
      await open('contract', id);
      await sheet(`contract-${id}`).locator('[data-field="NextInvoiceDate"]').waitFor();
      await expect.poll(() => sheet(`contract-${id}`).locator('[data-field="InvoiceNumber"]').count()).toBe(shown);
    }
    if (shots) await page.screenshot({ path: path.join(shots, 'contract-sheet.png') });
  });

  it('billing: an inactive contract is refused before any request; an active one says "Facture créée."; a failed save sends no bill', async () => {
    const inactive = await newContract(link, { Active: false });
    await open('contract', inactive);
    // The lock holds the sheet's button; the list's action goes through the same billing.
    expect(await sheet(`contract-${inactive}`).locator('[data-sheet-action="bill"]').getAttribute('data-disabled')).toBe('true');
    await workspace.clearRequestLog();
    const billing = page.evaluate((i) => (globalThis as unknown as { screens: Screens }).screens.listAction('contract', 'bill', i), inactive);
    expect(await dialog()).toEqual({ title: 'Facturer le contrat', message: 'Le contrat doit être actif et non résilié pour être facturé.' });
    await billing;
    expect(await writes()).toEqual([]);

    const active = await newContract(link, { Active: true });
    await open('contract', active);
    await sheet(`contract-${active}`).locator('[data-sheet-action="bill"] button').click();
    expect(await dialog()).toEqual({ title: 'Facturer le contrat', message: 'Facture créée.' });
    expect((await writes()).filter((r) => r.path.endsWith('/bill')).map((r) => r.path)).toEqual([`/api/contract/${active}/bill`]);

    await update('contract', active, { Information: 'à enregistrer' });
    await workspace.hook('route-outcome', { route: 'contract', status: 500 });
    await workspace.clearRequestLog();
    try {
      await sheet(`contract-${active}`).locator('[data-sheet-action="bill"] button').click();
      await dialog();
      expect((await writes()).filter((r) => r.path.endsWith('/bill'))).toEqual([]);
    } finally {
      await workspace.hook('route-outcome', { route: 'contract', status: 0 });
    }
  });

  it('a cancellation from the sheet is local; reverting removes the date', async () => {
    const id = await newContract(link, { Active: true });
    await open('contract', id);
    await workspace.clearRequestLog();
    await sheet(`contract-${id}`).locator('[data-sheet-action="cancel"] button').click();
    const modal = page.getByTestId('contract-cancellation');
    await modal.getByRole('button', { name: 'Résilier', exact: true }).click();
    await modal.waitFor({ state: 'detached' });
    expect(String((await record('contract', id))!.CancellationDate).slice(0, 10)).toBe(await today());
    expect(await writes()).toEqual([]);
    await sheet(`contract-${id}`).locator('[data-sheet-action="revert"] button').click();
    await expect.poll(async () => (await record('contract', id))!.CancellationDate ?? null).toBeNull();
  });

  it('a new contract has its three actions disabled and no device', async () => {
    const id = await page.evaluate(([l, a]) => (globalThis as unknown as { screens: Screens }).screens.createLocal('contract', { SiteClientId: l, AgencyId: a, Active: true }), [link, agencyId]);
    await open('contract', id);
    for (const name of ['bill', 'cancel', 'openInvoice'])
      expect(await sheet(`contract-${id}`).locator(`[data-sheet-action="${name}"]`).getAttribute('data-disabled')).toBe('true');
    await tab(`contract-${id}`, 'devices').click();
    await sheet(`contract-${id}`).locator('[data-scoped-park]').waitFor();
    expect(await sheet(`contract-${id}`).locator('[data-scoped-park] td[data-item-id]').count()).toBe(0);
  });
});
