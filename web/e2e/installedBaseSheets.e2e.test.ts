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
  findRecord(endpoint: string, field: string, value: unknown): string | null;
  update(endpoint: string, id: string, values: Record<string, unknown>): void;
  isDeleted(endpoint: string, id: string): boolean;
  createdCount(endpoint: string): number;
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

  it('opens a device without serial number in a tab titled "Appareil <Id>"', async () => {
    const device = await create('device', { ...DEVICE });
    await open('device', device);
    const tabs = await page.evaluate(() => (globalThis as unknown as { screens: Screens }).screens.tabs());
    expect(tabs.find((t) => t.id === `device-${device}`)?.title).toBe(`Appareil ${device}`);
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
/** The message box on top: its title and text, closed with "OK". */
async function messageBox(): Promise<{ title: string; message: string }> {
  const box = page.locator('[role=dialog]:has([data-dialog-message])').last();
  await box.waitFor();
  const element = (await box.elementHandle())!;
  const shown = { title: (await box.locator('h3').textContent()) ?? '', message: (await box.locator('[data-dialog-message]').textContent()) ?? '' };
  await box.getByRole('button', { name: 'OK' }).click();
  await element.waitForElementState('hidden');
  return shown;
}
const CLIENT = { UnderContract: false, BlockInput: false, IsProspect: false, ToNotRemind: false, NoMail: false, NoDocumentInMail: false };
const LINK = {
  EntryDate: '2025-01-01T00:00:00',
  PieceMaintenance: false, LabourMaintenance: false, TravelMaintenance: false, PieceRepair: false, LabourRepair: false, TravelRepair: false, Notice: false, Quotation: false,
};
async function newClient(values: Record<string, unknown> = {}) {
  const agency = await page.evaluate(() => (globalThis as unknown as { screens: Screens }).screens.firstId('agency'));
  const person = await create('physicalEntity', { LastName: `Martin ${uid()}` });
  return create('client', { ...CLIENT, AgencyId: agency, PhysicalEntityId: person, ...values });
}

describe('the residence sheet', () => {
  it('has no "addDevice" before its first save; the dialog needs a brand; no client ends with "Parc avec aucun client."', async () => {
    const fresh = await page.evaluate(() => (globalThis as unknown as { screens: Screens }).screens.createLocal('residence', {}));
    const unsaved = await open('residence', fresh);
    expect(await unsaved.locator('[data-sheet-title]').textContent()).toBe('Nouvelle résidence');
    expect(await unsaved.locator('[data-sheet-action="addDevice"]').count()).toBe(0);

    const brand = await create('deviceBrand', { Label: `Marque ${uid()}` });
    const empty = await create('residence', { Name: `Vide ${uid()}` });
    const shown = await open('residence', empty);
    await shown.locator('[data-sheet-action="addDevice"] button').click();
    const picker = page.locator('[data-device-type-picker]');
    await picker.waitFor();
    const add = picker.locator('[data-confirm]');
    expect(await add.isDisabled()).toBe(true);
    expect(await picker.locator('[data-requirement-hint]').textContent()).toBe('La marque est obligatoire.');
    await picker.locator('[data-combobox]').first().click();
    await page.getByRole('option').filter({ hasText: String((await record('deviceBrand', brand))?.Label) }).first().click();
    expect(await add.isDisabled()).toBe(false);
    await workspace.clearRequestLog();
    await add.click();
    expect(await messageBox()).toEqual({ title: 'Ajouter un appareil', message: 'Parc avec aucun client.' });
    expect((await workspace.requestLog()).filter((r) => /residence\/.*\/add-device/i.test(r.path)).length).toBe(0);
  });

  it('asks for 3 clients, then sends one POST with the four ids and says the device was added', async () => {
    const mark = uid();
    const residence = await create('residence', { Name: `Les Tilleuls ${mark}` });
    for (let n = 0; n < 3; n += 1) {
      const site = await create('site', { Name: `Logement ${mark} ${n}` });
      await newClient({ Reference: `RES${mark}${n}`.toUpperCase(), ResidenceId: residence, SiteId: site });
    }
    const brand = await create('deviceBrand', { Label: `Thermo ${mark}` });
    const type = await create('deviceType', { Label: `Condens ${mark}`, DeviceBrandId: brand });
    const shown = await open('residence', residence);
    if (shots) await page.screenshot({ path: path.join(shots, 'residence-sheet.png') });
    await shown.locator('[data-sheet-action="addDevice"] button').click();
    const picker = page.locator('[data-device-type-picker]');
    const boxes = picker.locator('[data-combobox]');
    await boxes.nth(0).click();
    await page.getByRole('option').filter({ hasText: `Thermo ${mark}` }).first().click();
    await boxes.nth(1).click();
    await page.getByRole('option').filter({ hasText: `Condens ${mark}` }).first().click();
    await boxes.nth(2).click();
    await page.getByRole('option').nth(1).click();
    await boxes.nth(3).click();
    await page.getByRole('option').nth(1).click();
    await workspace.clearRequestLog();
    await picker.locator('[data-confirm]').click();
    const question = page.locator('[role=dialog]:has([data-dialog-message])').last();
    await question.waitFor();
    expect(await question.locator('[data-dialog-message]').textContent()).toBe('Ajouter cet appareil dans le parc de 3 client(s) ?');
    await question.getByRole('button', { name: 'Ajouter' }).click();
    expect(await messageBox()).toEqual({ title: 'Ajouter un appareil', message: "L'appareil a été ajouté au parc des clients." });
    const sent = (await workspace.requestLog()).filter((r) => r.method === 'POST' && /residence\/.*\/add-device/i.test(r.path));
    expect(sent.length).toBe(1);
    const body = JSON.parse(String(sent[0]!.body)) as Record<string, unknown>;
    expect(Object.keys(body).sort()).toEqual(['deviceBrandId', 'deviceCategoryId', 'deviceEnergyId', 'deviceTypeId']);
    expect([body.deviceBrandId, body.deviceTypeId]).toEqual([brand, type]);
    expect(typeof body.deviceCategoryId === 'string' && typeof body.deviceEnergyId === 'string').toBe(true);
  });

  it('disables the list action unless exactly one residence is selected', async () => {
    const flags = await page.evaluate(() => {
      const s = (globalThis as unknown as { screens: Screens }).screens;
      return [s.listActionDisabled('residence', 'addDevice', [{ Id: 'a' }]), s.listActionDisabled('residence', 'addDevice', []), s.listActionDisabled('residence', 'addDevice', [{ Id: 'a' }, { Id: 'b' }])];
    });
    expect(flags).toEqual([false, true, true]);
  });
});

describe('the device category sheet', () => {
  it('shows the category section alone, centred, unless labels go by category; slot 7 reads "Info 7"; labels are made, dropped and removed', async () => {
    const mark = uid();
    const plain = await create('deviceCategory', { Label: `Pompes ${mark}`, Group: ` Chaufferie ${mark} `, MaintenanceCertificate: false });
    await create('deviceCategory', { Label: `Murales ${mark}`, Group: `Chaufferie ${mark}`, MaintenanceCertificate: false });
    await create('deviceCategory', { Label: `PAC ${mark}`, Group: `Pompes à chaleur ${mark}`, MaintenanceCertificate: false });
    const category = await create('deviceCategory', { Label: `Chaudières ${uid()}`, MaintenanceCertificate: false });
    const stored = await create('additionalInformation', { LinkType: 'Device', DeviceCategoryId: category, Order: 5, Label: 'Débit' });
    await setParameter('deviceInformationByCategory', 'false', 'bit');
    const alone = await open('deviceCategory', plain);
    expect(await alone.locator('[data-category-alone]').count()).toBe(1);
    expect(await alone.locator('[data-device-info-labels]').count()).toBe(0);
    // The groups of the cached categories, trimmed and each once, those containing the text typed.
    const group = field(alone, 'Group').locator('input').first();
    await group.fill('CHAUFF');
    await expect.poll(async () => (await page.locator('[data-suggestions] [data-option-index]').allTextContents()).filter((o) => o.includes(mark))).toEqual([`Chaufferie ${mark}`]);
    await group.fill(mark);
    await expect
      .poll(async () => (await page.locator('[data-suggestions] [data-option-index]').allTextContents()).filter((o) => o.includes(mark)))
      .toEqual([`Chaufferie ${mark}`, `Pompes à chaleur ${mark}`]);
    await page.keyboard.press('Escape');

    await setParameter('deviceInformationByCategory', 'true', 'bit');
    const shown = await open('deviceCategory', category);
    const slot = (n: number) => shown.locator(`[data-info-slot="${n}"]`);
    await expect.poll(() => slot(7).locator('[data-company-label]').textContent()).toBe('Info 7');
    if (shots) await page.screenshot({ path: path.join(shots, 'device-category-sheet.png') });
    expect(await shown.locator('[data-info-slot]').count()).toBe(15);

    // Typed then cleared before saving: the new record goes, no deletion is sent.
    const made = () => page.evaluate(() => (globalThis as unknown as { screens: Screens }).screens.createdCount('additionalInformation'));
    const before = await made();
    const third = slot(3).locator('input').first();
    await third.fill('Puissance');
    await third.blur();
    await expect.poll(made).toBe(before + 1);
    await third.fill('');
    await third.blur();
    await expect.poll(made).toBe(before);

    // Spaces only remove the stored label of slot 5.
    const fifth = slot(5).locator('input').first();
    await expect.poll(() => fifth.inputValue()).toBe('Débit');
    await fifth.fill('   ');
    await fifth.blur();
    await expect.poll(() => page.evaluate((i) => (globalThis as unknown as { screens: Screens }).screens.isDeleted('additionalInformation', i), stored)).toBe(true);
  });
});

describe('the site sheet tabs', () => {
  it('refuses a client still linked, attaches one whose link ended, drops the link on close, and lists a client linked twice once', async () => {
    const mark = uid();
    const site = await create('site', { Name: `Immeuble ${mark}` });
    const current = await newClient({ Reference: `CUR${mark}`.toUpperCase() });
    const ended = await newClient({ Reference: `END${mark}`.toUpperCase() });
    const twice = await newClient({ Reference: `TWO${mark}`.toUpperCase() });
    const clientType = await create('clientType', { Label: `Occupant ${mark}` });
    const link = (client: string, values: Record<string, unknown> = {}) => create('siteClient', { ...LINK, ClientTypeId: clientType, ClientId: client, SiteId: site, ...values });
    await link(current);
    await link(ended, { ExitDate: '2025-06-01T00:00:00' });
    await link(twice);
    await link(twice, { EntryDate: '2024-01-01T00:00:00', ExitDate: '2024-12-31T00:00:00' });
    const shown = await open('site', site);
    await shown.locator('[data-sheet-tab-button="clients"]').click();
    const table = shown.locator(`[data-site-clients="${site}"]`);
    await expect.poll(async () => [...new Set(await table.locator('td[data-item-id]').evaluateAll((els) => els.map((e) => e.getAttribute('data-item-id'))))].sort()).toEqual(
      [current, ended, twice].sort(),
    );
    if (shots) await page.screenshot({ path: path.join(shots, 'site-clients.png') });

    const links = () => page.evaluate(() => (globalThis as unknown as { screens: Screens }).screens.createdCount('siteClient'));
    const before = await links();
    const choose = async (reference: string) => {
      const modal = page.getByTestId('add-client-to-site-modal');
      await modal.locator('[data-combobox]').first().click();
      await page.keyboard.type(reference);
      await page.getByRole('option').filter({ hasText: reference }).first().click();
      return modal;
    };
    await shown.getByRole('button', { name: 'Ajouter un client' }).click();
    let modal = await choose(`CUR${mark}`.toUpperCase());
    expect(await messageBox()).toEqual({
      title: 'Ajouter un client',
      message: "Ce client est déjà rattaché à ce site sans date de sortie. Veuillez d'abord renseigner les dates du lien existant.",
    });
    expect(await links()).toBe(before);
    modal = await choose(`END${mark}`.toUpperCase());
    await expect.poll(links).toBe(before + 1);
    if (shots) await page.screenshot({ path: path.join(shots, 'add-client-to-site.png') });
    // Escape closes the open list first, then the dialog, a choice made or not.
    await modal.locator('[data-combobox]').first().click();
    await page.getByRole('option').first().waitFor();
    await page.keyboard.press('Escape');
    await expect.poll(() => page.getByRole('option').count()).toBe(0);
    expect(await modal.isVisible()).toBe(true);
    await page.keyboard.press('Escape');
    await modal.waitFor({ state: 'detached' });
    expect(await links()).toBe(before);
  });

  it('places a device created in the park from today, and a site without links lists no mail nor guarantee', async () => {
    const site = await create('site', { Name: `Chaufferie ${uid()}` });
    await workspace.clearRequestLog();
    const shown = await open('site', site);
    await shown.locator('[data-sheet-tab-button="parc"]').click();
    const park = shown.locator('[data-scoped-park]');
    const before = await page.evaluate(() => (globalThis as unknown as { screens: Screens }).screens.createdCount('siteDevice'));
    await park.locator('[data-action-id="add"] button').click();
    await expect.poll(() => page.evaluate(() => (globalThis as unknown as { screens: Screens }).screens.createdCount('siteDevice'))).toBe(before + 1);
    const placed = await page.evaluate((s) => {
      const screens = (globalThis as unknown as { screens: Screens }).screens;
      const id = screens.findRecord('siteDevice', 'SiteId', s);
      return id ? screens.record('siteDevice', id) : null;
    }, site);
    const today = await page.evaluate(() => {
      const d = new Date();
      return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
    });
    expect(String(placed?.EntryDate).slice(0, 10)).toBe(today);
    expect(placed?.ExitDate ?? null).toBeNull();
    const device = await page.evaluate((i) => (globalThis as unknown as { screens: Screens }).screens.record('device', i), String(placed?.DeviceId));
    expect(device?.SiteId).toBe(site);

    await shown.locator('[data-sheet-tab-button="documents"]').click();
    for (const name of ['mails', 'guarantees']) {
      await shown.locator(`[data-lazy-tab="${name}"]`).click();
      await shown.locator(`[data-lazy-panel="${name}"]`).waitFor();
    }
    if (shots) await page.screenshot({ path: path.join(shots, 'site-documents.png') });
    await page.waitForTimeout(300);
    expect((await workspace.requestLog()).filter((r) => /(mail|guarantee)\/fetch/i.test(r.path)).length).toBe(0);
    expect(await shown.locator('[data-site-mails] td[data-item-id], [data-site-guarantees] td[data-item-id]').count()).toBe(0);
  });
});
