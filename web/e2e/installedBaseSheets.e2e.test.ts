// The installed-base sheets (device, device type, anomaly model, contract type) and the anomaly
// and contract list actions in Debian's Chromium against the devserver; what reaches the
// server is read from the request log. With VORLANE_SCREENS_DIR set, screenshots go there.
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { openScreensWorkspace, type ScreensWindow as W, type ScreensWorkspace } from './support/screensWorkspace';

const shots = process.env.VORLANE_SCREENS_DIR;

let workspace: ScreensWorkspace;
let page: Page;
beforeAll(async () => {
  if (shots) mkdirSync(shots, { recursive: true });
  workspace = await openScreensWorkspace();
  page = workspace.page;
}, 180_000);
afterAll(async () => {
  await workspace?.close();
});

type Screens = W['screens'] & {
  listAction(endpoint: string, actionId: string, id: string): Promise<void>;
  listActionDisabled(endpoint: string, actionId: string, records: Record<string, unknown>[]): boolean;
  firstId(endpoint: string): Promise<string | null>;
  createLocal(endpoint: string, values: Record<string, unknown>): string;
  closeTab(id: string): void;
};
const create = (endpoint: string, values: Record<string, unknown>) => workspace.create(endpoint, values);
const uid = () => Math.random().toString(36).slice(2, 8);
const record = (endpoint: string, id: string) => page.evaluate(([e, i]) => (globalThis as W).screens.record(e!, i!), [endpoint, id]);
const sheet = (tabId: string) => page.locator(`[data-entity-sheet="${tabId}"]`);
async function open(endpoint: string, id: string) {
  await page.evaluate(([e, i]) => (globalThis as W).screens.openSheet(e!, i!), [endpoint, id]);
  await sheet(`${endpoint}-${id}`).locator('[data-sheet-title]').waitFor();
  return sheet(`${endpoint}-${id}`);
}
const field = (scope: ReturnType<typeof sheet>, name: string) => scope.locator(`[data-field="${name}"]`).first();
const DEVICE = { UnderActiveContract: false, Obsolete: false };

describe('the device sheet', () => {
  it('is titled by its brand and type, lists no parts without a type, and limits the types to the brand', async () => {
    const thermo = await create('deviceBrand', { Label: 'Thermo' });
    const other = await create('deviceBrand', { Label: `Autre ${uid()}` });
    const condens = await create('deviceType', { Label: 'Condens 24', DeviceBrandId: thermo });
    await create('deviceType', { Label: `Pompe ${uid()}`, DeviceBrandId: other });
    const full = await create('device', { ...DEVICE, SerialNumber: `SN-${uid()}`, DeviceBrandId: thermo, DeviceTypeId: condens, Obsolete: true });
    const tabId = `device-${full}`;
    const shown = await open('device', full);
    expect(await shown.locator('[data-sheet-title]').textContent()).toBe('Thermo - Condens 24');
    expect(await shown.getByText('Obsolète', { exact: true }).count()).toBeGreaterThan(0);
    if (shots) await page.screenshot({ path: path.join(shots, 'device-sheet.png') });

    // Changing the brand offers only that brand's types.
    await field(shown, 'DeviceBrandId').locator('[data-combobox]').click();
    await page.getByRole('option').filter({ hasText: 'Autre' }).first().click();
    await field(shown, 'DeviceTypeId').locator('[data-combobox]').click();
    await expect.poll(async () => (await page.getByRole('option').allTextContents()).filter((o) => o !== '--').map((o) => o.replace(/\s+/g, ' ').trim())).toEqual([
      expect.stringMatching(/^Pompe /),
    ]);
    await page.keyboard.press('Escape');
    await page.evaluate((t) => (globalThis as unknown as { screens: Screens }).screens.closeTab(t), tabId);

    const brandOnly = await create('device', { ...DEVICE, SerialNumber: `SN-${uid()}`, DeviceBrandId: thermo });
    const partial = await open('device', brandOnly);
    await partial.locator('[data-sheet-tab-button="pieces"]').click();
    await partial.getByText("Renseignez la marque et le type de l'appareil pour lister ses pièces compatibles.").waitFor();
    await workspace.clearRequestLog();
    await partial.locator('[data-sheet-tab-button="historique"]').click();
    await partial.locator('[data-tab-id="piecesType"]').click();
    await expect
      .poll(async () => (await workspace.requestLog()).filter((r) => /appointmentline\/fetch/i.test(r.path)).map((r) => JSON.parse(String(r.body)).Filters.Conditions))
      .toContainEqual([{ Rule: { Id: '' } }]);
  });

  it('offers every contract on a site without a cached client link', async () => {
    const site = await create('site', { Name: `Sans lien ${uid()}` });
    const device = await create('device', { ...DEVICE, SerialNumber: `SN-${uid()}`, SiteId: site });
    const shown = await open('device', device);
    await workspace.clearRequestLog();
    await field(shown, 'ContractId').locator('[data-combobox]').click();
    await expect.poll(async () => (await workspace.requestLog()).filter((r) => /contract\/fetch/i.test(r.path)).length).toBeGreaterThan(0);
    const asked = (await workspace.requestLog()).filter((r) => /contract\/fetch/i.test(r.path)).map((r) => JSON.stringify(JSON.parse(String(r.body)).Filters));
    expect(asked.some((f) => f.includes('SiteClientId'))).toBe(false);
    await page.keyboard.press('Escape');
  });
});

describe('the contract type sheet', () => {
  it('stores "Entretien" as 0, keeps one guarantee mode, converts the colour and hides the analytic field', async () => {
    const type = await create('contractType', { Label: `Entretien ${uid()}`, SmallPieceGuarantee: true, TotalGuarantee: false, Invoicing: 12 });
    const shown = await open('contractType', type);
    expect(await field(shown, 'AnalyticId').count()).toBe(0);
    await field(shown, 'TotalGuarantee').locator('input').check();
    await expect.poll(async () => (await record('contractType', type))?.SmallPieceGuarantee).toBe(false);
    expect((await record('contractType', type))?.TotalGuarantee).toBe(true);
    const colour = field(shown, 'Color').locator('input[type="text"]');
    await colour.fill('#0f0');
    await colour.press('Enter');
    await expect.poll(async () => (await record('contractType', type))?.Color).toBe(65280);
    if (shots) await page.screenshot({ path: path.join(shots, 'contract-type-sheet.png') });
    await shown.locator('[data-sheet-tab-button="billing"]').click();
    await field(shown, 'Invoicing').locator('[data-combobox]').click();
    const labels = (await page.getByRole('option').allTextContents()).map((o) => o.trim());
    expect(labels).toEqual(['Annuelle', 'Semestrielle', 'Trimestrielle', 'Bimensuelle', 'Mensuelle', 'Entretien']);
    await page.getByRole('option').filter({ hasText: 'Entretien' }).first().click();
    await expect.poll(async () => (await record('contractType', type))?.Invoicing).toBe(0);
  });
});

describe('the guarantee and installer sheets', () => {
  it('titles a docket "Bordereau 1234", and offers every device until the client at site is chosen, then its site\'s', async () => {
    const client = await page.evaluate(() => (globalThis as unknown as { screens: Screens }).screens.firstId('client'));
    const site = await create('site', { Name: `Garanti ${uid()}` });
    const link = await create('siteClient', {
      ClientTypeId: await create('clientType', { Label: `Occupant ${uid()}` }),
      ClientId: client, SiteId: site, EntryDate: '2025-01-01T00:00:00',
      PieceMaintenance: false, LabourMaintenance: false, TravelMaintenance: false, PieceRepair: false, LabourRepair: false, TravelRepair: false, Notice: false, Quotation: false,
    });
    const deviceRules = async (guarantee: string) => {
      const shown = await open('guarantee', guarantee);
      await workspace.clearRequestLog();
      await field(shown, 'DeviceId').locator('[data-combobox]').click();
      await expect.poll(async () => (await workspace.requestLog()).filter((r) => /device\/fetch/i.test(r.path)).length).toBeGreaterThan(0);
      await page.keyboard.press('Escape');
      return { title: await shown.locator('[data-sheet-title]').textContent(), rules: (await workspace.requestLog()).filter((r) => /device\/fetch/i.test(r.path)).map((r) => JSON.stringify(JSON.parse(String(r.body)).Filters)) };
    };
    // Made in the page, unsaved: a docket needs a supplier's article the demo may lack.
    const local = (values: Record<string, unknown>) => page.evaluate((v) => (globalThis as unknown as { screens: Screens }).screens.createLocal('guarantee', v), values);
    const loose = await deviceRules(await local({}));
    expect(loose.rules.some((f) => f.includes('"SiteId"'))).toBe(false);
    const docket = await local({ DocketNumber: 1234, SiteClientId: link });
    const bound = await deviceRules(docket);
    expect(bound.title).toBe('Bordereau 1234');
    expect(bound.rules.every((f) => f.includes(JSON.stringify({ SiteId: site }).slice(1, -1)))).toBe(true);
  });

  it('gives one input per installer definition in their order; a value typed then cleared before saving leaves no record', async () => {
    const mark = uid();
    await create('additionalInformation', { LinkType: 'Installer', Label: `Agrément ${mark}`, Order: 2 });
    await create('additionalInformation', { LinkType: 'Installer', Label: `Assurance ${mark}`, Order: 1 });
    const installer = await create('installer', { Name: `Pose ${mark}` });
    const shown = await open('installer', installer);
    const labels = () => shown.locator('[data-information-slot] label').allTextContents();
    await expect.poll(async () => (await labels()).filter((l) => l.includes(mark))).toEqual([`Assurance ${mark}`, `Agrément ${mark}`]);
    const input = shown.locator('[data-information-slot]').filter({ hasText: `Assurance ${mark}` }).locator('input').first();
    await input.fill('Police 42');
    await input.blur();
    const values = () => page.evaluate((i) => (globalThis as W).screens.rows('installerInformation', 'InstallerId', i), installer);
    await expect.poll(values).toBe(1);
    await input.fill('');
    await input.blur();
    await expect.poll(values).toBe(0);
    expect(await page.evaluate((i) => (globalThis as W).screens.isChanged('installer', i), installer)).toBe(false);
  });
});

describe('the site sheet', () => {
  it('reads "Lyon 69003" under its name, is marked in development, and a site without links lists no document', async () => {
    const address = await create('address', { Address1: '5 quai Perrache', Zip: '69003', City: 'Lyon' });
    const site = await create('site', { Name: `Chaufferie ${uid()}`, AddressId: address });
    const device = await create('device', { ...DEVICE, SerialNumber: `SN-${uid()}`, SiteId: site });
    await workspace.clearRequestLog();
    const shown = await open('site', site);
    await shown.getByText('Lyon 69003', { exact: true }).first().waitFor();
    expect(await shown.getByText('🚧 En cours de dev').count()).toBeGreaterThan(0);
    await shown.locator('[data-sheet-tab-button="parc"]').click();
    await expect.poll(async () => shown.locator(`[data-scoped-park] td[data-item-id="${device}"]`).count()).toBeGreaterThan(0);
    if (shots) await page.screenshot({ path: path.join(shots, 'site-sheet.png') });
    await shown.locator('[data-sheet-tab-button="documents"]').click();
    await page.waitForTimeout(500);
    // No scope at all: the documents are not asked for, rather than every client's.
    expect((await workspace.requestLog()).filter((r) => /clientdocument\/fetch/i.test(r.path)).length).toBe(0);
    expect(await shown.locator('td[data-item-id]').filter({ visible: true }).count()).toBe(0);
  });
});

describe('list actions', () => {
  it('"openClient" opens the client of one anomaly, nothing without a client, and is off unless one row is chosen', async () => {
    const client = await page.evaluate(() => (globalThis as unknown as { screens: Screens }).screens.firstId('client'));
    const found = await create('anomaly', { Description: `Fuite ${uid()}`, ClientId: client, BlockAppointment: false, Processed: false });
    const orphan = await create('anomaly', { Description: `Bruit ${uid()}`, BlockAppointment: false, Processed: false });
    const tabs = () => page.evaluate(() => (globalThis as unknown as { screens: Screens }).screens.tabs().map((t) => t.id));
    await page.evaluate((id) => (globalThis as unknown as { screens: Screens }).screens.closeTab(`client-${id}`), client);
    const before = await tabs();
    await page.evaluate((id) => (globalThis as unknown as { screens: Screens }).screens.listAction('anomaly', 'openClient', id), orphan);
    expect(await tabs()).toEqual(before);
    await page.evaluate((id) => (globalThis as unknown as { screens: Screens }).screens.listAction('anomaly', 'openClient', id), found);
    await expect.poll(tabs).toContain(`client-${client}`);
    const disabled = await page.evaluate(
      ([a, b]) => {
        const s = (globalThis as unknown as { screens: Screens }).screens;
        return [s.listActionDisabled('anomaly', 'openClient', [{ Id: a }]), s.listActionDisabled('anomaly', 'openClient', [{ Id: a }, { Id: b }]), s.listActionDisabled('contract', 'cancel', [{ Id: a }, { Id: b }])];
      },
      [found, orphan],
    );
    expect(disabled).toEqual([false, true, true]);
  });
});
