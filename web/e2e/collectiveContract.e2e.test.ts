// The collective contract sheet in Debian's Chromium against the devserver: the sheet and its
// four actions (what they send, read from the request log, and what they say), the services
// and their schedules, the campaigns with their capacities and concerned clients, the price
// list with its history, the increase and review campaigns, and the two planning dialogs. The
// records are made on the server through the "act-as" hook, so the page loads them as a user
// opening the sheet would. With VORLANE_SCREENS_DIR set, screenshots go there.
// Build the native devserver first.
import zlib from 'node:zlib';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { openScreensWorkspace, type ScreensWindow as W, type ScreensWorkspace } from './support/screensWorkspace';

const shots = process.env.VORLANE_SCREENS_DIR;

let workspace: ScreensWorkspace;
let page: Page;
let agencyId: string;
let articleId: string;
beforeAll(async () => {
  if (shots) mkdirSync(shots, { recursive: true });
  // Its checks call the sheet's modules by source path: its harness page holds them.
  workspace = await openScreensWorkspace({ harness: 'collectiveContract' });
  page = workspace.page;
  agencyId = (await page.evaluate(() => (globalThis as unknown as { screens: { firstId(e: string): Promise<string | null> } }).screens.firstId('agency')))!;
  articleId = (await page.evaluate(() => (globalThis as unknown as { screens: { firstId(e: string): Promise<string | null> } }).screens.firstId('article')))!;
}, 180_000);
afterAll(async () => {
  await workspace?.close();
});
afterEach(async () => {
  const left = await page.getByRole('dialog').allTextContents();
  for (let i = 0; i < left.length; i++) await page.getByRole('dialog').last().getByRole('button').last().click();
  expect(left).toEqual([]);
});

const uid = () => Math.random().toString(36).slice(2, 10);
const euros = (n: number) => new Intl.NumberFormat('fr-FR', { style: 'currency', currency: 'EUR' }).format(n);
const falses = (...names: string[]) => Object.fromEntries(names.map((n) => [n, false]));
const CONTRACT = falses('InvoiceByGroup', 'InvoiceByService', 'InvoiceByVat', 'InvoiceByAccomodationDetail', 'Obsolete', 'ShowTotalByReference', 'ShowCommentOvrek', 'NoReviewLowerPrice', 'InitialPriceList', 'WithOnCallDuty', 'TotalGuarantee', 'SmallPieceGuarantee', 'Renewable', 'InsertPdf', 'PrintInvoiceWithoutDetail');
const CLIENT = falses('InvoiceContractIfMaintenanceVisit', 'UnderContract', 'GroupByIntervention', 'GroupByResidence', 'GroupDeliveryNote', 'DisplayQuantifiedDeliveryNote', 'BlockInput', 'ToNotRemind', 'NoMail', 'IsProspect', 'NoDocumentInMail', 'UseChorusPortal', 'ChorusCommitmentRequired', 'ChorusServiceRequired', 'RequiresFollowUp', 'Extranet');
const SERVICE = falses('NoReview', 'ShowSubTotal', 'InvoiceTopayingClient');

/** Records made on the server, one POST of them all; answers their ids. */
async function serverCreate(entity: string, records: Record<string, unknown>[]): Promise<string[]> {
  const withIds = records.map((r) => ({ Id: crypto.randomUUID(), ...r }));
  await workspace.hook('act-as', { userId: workspace.userId, entity, method: 'POST', body: withIds });
  return withIds.map((r) => r.Id as string);
}
const newContract = async (values: Record<string, unknown> = {}) =>
  (await serverCreate('collectiveContract', [{ ...CONTRACT, AgencyId: agencyId, Duration: 12, CollectiveContractNumber: `CC-${uid()}`, CollectiveContractName: 'Résidences du Parc', ...values }]))[0]!;

type Load = (module: string) => Promise<Record<string, (...args: never[]) => unknown> & Record<string, any>>; // eslint-disable-line @typescript-eslint/no-explicit-any
/**
 * Runs `fn` in the page with the named module of the page's sources and a loader of others,
 * both taken from the harness page by source path (e2e/harness/collectiveContract.tsx).
 */
function inPage<T, A>(module: string | null, fn: (m: Record<string, (...args: never[]) => unknown>, arg: A, load: Load) => T | Promise<T>, arg: A): Promise<T> {
  return page.evaluate(
    async ([m, body, a]) => {
      const load = (async (name: string) => {
        const found = (globalThis as unknown as { collectiveContractModules: Record<string, unknown> }).collectiveContractModules[name];
        if (!found) throw new Error(`${name}: not in the harness page's modules`);
        return found;
      }) as Load;
      const mod = m ? await load(m as string) : {};
      return new Function('m', 'a', 'load', `return (${body as string})(m, a, load);`)(mod, a, load);
    },
    [module, fn.toString(), arg] as const,
  ) as Promise<T>;
}
const ACTIONS = '/src/screens/collectiveContracts/collectiveContractActions.tsx';

const sheet = (endpoint: string, id: string) => page.locator(`[data-entity-sheet="${endpoint}-${id}"]`);
async function openContract(id: string) {
  await page.evaluate((i) => (globalThis as W).screens.openSheet('collectiveContract', i), id);
  await sheet('collectiveContract', id).locator('[data-sheet-title]').waitFor();
}
const action = (id: string, name: string) => sheet('collectiveContract', id).locator(`[data-sheet-action="${name}"]`);
const tab = (endpoint: string, id: string, name: string) => sheet(endpoint, id).locator(`[data-sheet-tab-button="${name}"]`);

/** The message box on top: its title and text; closed with its OK button. */
/** A workbook whose first sheet holds the rows (inline strings), in a zip of stored members. */
function xlsx(rows: string[][]): Buffer {
  const cells = rows
    .map((row, r) => `<row r="${r + 1}">${row.map((v, c) => `<c r="${String.fromCharCode(65 + c)}${r + 1}" t="inlineStr"><is><t>${v.replace(/&/g, '&amp;').replace(/</g, '&lt;')}</t></is></c>`).join('')}</row>`)
    .join('');
  const members: [string, Buffer][] = [['xl/worksheets/sheet1.xml', Buffer.from(`<?xml version="1.0"?><worksheet><sheetData>${cells}</sheetData></worksheet>`)]];
  const parts: Buffer[] = [];
  const directory: Buffer[] = [];
  let offset = 0;
  for (const [name, data] of members) {
    const crc = zlib.crc32(data);
    const local = Buffer.alloc(30);
    local.writeUInt32LE(0x04034b50, 0);
    local.writeUInt16LE(20, 4);
    local.writeUInt32LE(crc, 14);
    local.writeUInt32LE(data.length, 18);
    local.writeUInt32LE(data.length, 22);
    local.writeUInt16LE(name.length, 26);
    const central = Buffer.alloc(46);
    central.writeUInt32LE(0x02014b50, 0);
    central.writeUInt16LE(20, 4);
    central.writeUInt16LE(20, 6);
    central.writeUInt32LE(crc, 16);
    central.writeUInt32LE(data.length, 20);
    central.writeUInt32LE(data.length, 24);
    central.writeUInt16LE(name.length, 28);
    central.writeUInt32LE(offset, 42);
    parts.push(local, Buffer.from(name), data);
    directory.push(central, Buffer.from(name));
    offset += 30 + name.length + data.length;
  }
  const dir = Buffer.concat(directory);
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(members.length, 8);
  end.writeUInt16LE(members.length, 10);
  end.writeUInt32LE(dir.length, 12);
  end.writeUInt32LE(offset, 16);
  return Buffer.concat([...parts, dir, end]);
}

async function dialog(): Promise<{ title: string; message: string }> {
  const box = page.locator('[role=dialog]:has([data-dialog-message])').last();
  await box.waitFor();
  const element = (await box.elementHandle())!;
  const shown = { title: (await box.locator('h3').textContent()) ?? '', message: (await box.locator('[data-dialog-message]').textContent()) ?? '' };
  await box.getByRole('button', { name: 'OK' }).click();
  await element.waitForElementState('hidden');
  return shown;
}
/** Answers the confirmation on top; answers its text. */
async function confirm(accept: boolean): Promise<string> {
  const box = page.locator('[role=dialog]:has([data-dialog-message])').last();
  await box.waitFor();
  const element = (await box.elementHandle())!;
  const message = (await box.locator('[data-dialog-message]').textContent()) ?? '';
  await box.getByRole('button', { name: accept ? 'Confirmer' : 'Annuler' }).click();
  await element.waitForElementState('hidden');
  return message;
}
const posts = async (pattern: RegExp) => (await workspace.requestLog()).filter((r) => r.method === 'POST' && pattern.test(r.path));
const writes = async () => (await workspace.requestLog()).filter((r) => r.method !== 'GET' && !r.path.endsWith('/fetch'));

describe('the sheet', () => {
  it('loads its children in pages of 500, and saves one edit as one change batch of the contract alone', async () => {
    const id = await newContract();
    await serverCreate('collectiveContractService', [1, 2].map((i) => ({ ...SERVICE, CollectiveContractId: id, ArticleId: articleId, ServiceName: `Entretien ${i}`, StartDate: '2025-01-01', EndDate: '2025-12-31' })));
    await workspace.clearRequestLog();
    await openContract(id);
    await expect.poll(() => page.evaluate((c) => (globalThis as W).screens.rows('collectiveContractService', 'CollectiveContractId', c), id)).toBe(2);
    const serviceFetches = async () => (await workspace.requestLog()).filter((r) => r.path.toLowerCase().includes('collectivecontractservice/fetch'));
    // The log has the request once its answer is written.
    await expect.poll(async () => (await serviceFetches()).length).toBeGreaterThan(0);
    const childFetches = await serviceFetches();
    expect(childFetches.every((r) => JSON.parse(r.body).PageSize === 500)).toBe(true);
    expect(await sheet('collectiveContract', id).locator('[data-sheet-badge]').allTextContents()).toEqual(['En cours']);
    if (shots) await page.screenshot({ path: path.join(shots, 'collective-sheet.png') });

    await workspace.clearRequestLog();
    await page.evaluate((c) => (globalThis as W).screens.update('collectiveContract', c, { Property: 'Bailleur social' }), id);
    await sheet('collectiveContract', id).locator('[data-sheet-action="save"] button').click();
    await expect.poll(async () => (await writes()).length).toBe(1);
    const [patch] = await writes();
    expect(patch!.method).toBe('PATCH');
    expect(patch!.path.toLowerCase()).toBe('/api/collectivecontract');
    expect(JSON.parse(patch!.body).map((r: { Id: string }) => r.Id)).toEqual([id]);
  });

  it('copies the client\'s name into the billing name, empty when its persons are not cached; clearing keeps it', async () => {
    const id = await newContract({ Name: 'Ancien nom' });
    await openContract(id);
    const [person] = await serverCreate('legalEntity', [{ Name: 'Office Habitat' }]);
    const [known] = await serverCreate('client', [{ ...CLIENT, AgencyId: agencyId, LegalEntityId: person }]);
    const names = await inPage(
      '/src/screens/collectiveContracts/collectiveContractSections.tsx',
      async (m, a: { id: string; known: string; person: string }, load) => {
        const stores = await load('/src/data/stores/storeRegistry.ts');
        const s = stores.getStoreByName;
        await s('legalEntity')!.getAll(1, 1, { Operator: 'AND', Conditions: [{ Rule: { Id: a.person } }] });
        await s('client')!.getAll(1, 1, { Operator: 'AND', Conditions: [{ Rule: { Id: a.known } }] });
        // A client in the cache whose person record is not.
        const unknown = crypto.randomUUID();
        s('client')!.addItemToCache({ Id: unknown, LegalEntityId: crypto.randomUUID(), AgencyId: null });
        const name = () => s('collectiveContract')!.getById(a.id)!.Name;
        const choose = m.chooseContractClient as (i: string, v: unknown) => void;
        const out: unknown[] = [];
        choose(a.id, a.known);
        out.push(name());
        choose(a.id, null);
        out.push(name(), s('collectiveContract')!.getById(a.id)!.ClientId);
        choose(a.id, unknown);
        out.push(name());
        return out;
      },
      { id, known: known!, person: person! },
    );
    expect(names).toEqual(['Office Habitat', 'Office Habitat', null, '']);
    await page.evaluate((c) => (globalThis as W).screens.update('collectiveContract', c, { Obsolete: true }), id);
    await expect.poll(() => sheet('collectiveContract', id).locator('[data-sheet-badge]').allTextContents()).toEqual(['Obsolète']);
  });
});

describe('the contract actions', () => {
  it('duplicates: "Dupliquer" needs a duration, the end follows the start, the schedules need the services', async () => {
    const id = await newContract();
    await openContract(id);
    await action(id, 'duplicate').locator('button').click();
    const modal = page.getByTestId('collective-duplicate-modal');
    await modal.waitFor();
    const go = modal.getByRole('button', { name: 'Dupliquer' });
    const [start, duration, end] = [modal.locator('input').nth(0), modal.locator('input').nth(1), modal.locator('input').nth(2)];
    expect(await go.isDisabled()).toBe(true);
    await duration.fill('0');
    await duration.press('Enter');
    expect(await go.isDisabled()).toBe(true);
    await start.fill('15/01/2025');
    await start.press('Enter');
    await duration.fill('12');
    await duration.press('Enter');
    await expect.poll(() => go.isDisabled()).toBe(false);
    await expect.poll(() => end.inputValue()).toBe('14/01/26');
    const services = modal.getByLabel('Prestations');
    const schedules = modal.getByLabel('Générer les échéanciers');
    await services.check();
    await schedules.check();
    await services.uncheck();
    expect(await schedules.isChecked()).toBe(false);
    expect(await schedules.getAttribute('aria-readonly')).toBe('true');
    await workspace.clearRequestLog();
    await go.click();
    expect((await dialog()).message).toBe('Contrat dupliqué.');
    const [sent] = await posts(/\/duplicate$/);
    expect(JSON.parse(sent!.body)).toEqual({
      startDate: '2025-01-15', durationMonths: 12, endDate: '2026-01-14',
      includeServices: false, includeSchedules: false, includeInterventions: false, includePriceList: false,
    });

    await action(id, 'duplicate').locator('button').click();
    await modal.waitFor();
    await modal.locator('input').nth(0).fill('31/01/2025');
    await modal.locator('input').nth(0).press('Enter');
    await modal.locator('input').nth(1).fill('1');
    await modal.locator('input').nth(1).press('Enter');
    await expect.poll(() => modal.locator('input').nth(2).inputValue()).toBe('27/02/25');
    await modal.getByRole('button', { name: 'Annuler' }).last().click();
  });

  it('renews the renewable contracts of a selection, asks nothing when none is, and reports a missing route as unavailable', async () => {
    const ids = [
      await newContract({ Renewable: true, ContractStartDate: '2025-01-01', Duration: 12, ContractEndDate: '2025-12-31' }),
      await newContract({ Renewable: false }),
      await newContract({ Renewable: true, ContractStartDate: '2025-03-01', Duration: 6, ContractEndDate: '2025-08-31' }),
    ];
    const renew = (list: string[]) =>
      inPage(ACTIONS, async (m, a: string[], load) => {
        const { getStoreByName } = await load('/src/data/stores/storeRegistry.ts');
        const s = getStoreByName('collectiveContract')!;
        await s.getAll(3, 1, { Operator: 'AND', Conditions: [{ Rule: { Id: a.join(',') } }] });
        // Each renewed contract has a pending change, so that its save shows in the log.
        for (const id of a) s.updateItemLocally(id, { Comment: 'renouvelé' });
        void (m.renewCollectiveContracts as (r: unknown[]) => Promise<void>)(a.map((id) => s.getById(id)));
      }, list);
    await workspace.clearRequestLog();
    await renew(ids);
    expect(await confirm(true)).toBe('Voulez-vous renouveler ces 2 contrats ?');
    expect((await dialog()).message).toBe('Contrat(s) renouvelé(s).');
    const log = await writes();
    expect(log.filter((r) => r.method === 'PATCH').map((r) => JSON.parse(r.body)[0].Id)).toEqual([ids[0], ids[2]]);
    expect(log.filter((r) => r.method === 'POST').map((r) => [r.path, JSON.parse(r.body)])).toEqual([['/api/collectiveContract/renew', { collectiveContractIds: [ids[0], ids[2]] }]]);
    const renewed = await page.evaluate(async (c) => {
      const r = await fetch(`${(globalThis as unknown as { __VORLANE_SERVICE_ROOTS__: { businessApiUrl: string } }).__VORLANE_SERVICE_ROOTS__.businessApiUrl}collectiveContract/fetch`, {
        method: 'POST', headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${JSON.parse(localStorage.getItem('vorlane_auth')!).token}` }, body: JSON.stringify({ Filters: { Operator: 'AND', Conditions: [{ Rule: { Id: c } }] } }),
      });
      const d = (await r.json()).Data[0];
      return [d.ContractStartDate.slice(0, 10), d.ContractEndDate.slice(0, 10)];
    }, ids[0]!);
    expect(renewed).toEqual(['2026-01-01', '2026-12-31']);

    await workspace.clearRequestLog();
    await renew([ids[1]!]);
    await page.waitForTimeout(300);
    expect(await page.getByRole('dialog').count()).toBe(0);
    expect((await writes()).filter((r) => r.method === 'POST')).toEqual([]);

    await workspace.hook('route-outcome', { route: 'collectiveContract/renew', status: 404 });
    await renew([ids[2]!]);
    expect(await confirm(true)).toBe('Voulez-vous renouveler ce contrat ?');
    expect((await dialog()).title).toBe('Fonctionnalité indisponible');
    await workspace.hook('route-outcome', { route: 'collectiveContract/renew', status: 0 });
  });

  it('"Facturer contrat collectif" is not available and sends nothing', async () => {
    const id = await newContract();
    await openContract(id);
    await workspace.clearRequestLog();
    await action(id, 'invoice').locator('button').click();
    expect((await dialog()).title).toBe('Fonctionnalité indisponible');
    expect(await writes()).toEqual([]);
    const disabled = await page.evaluate(() => {
      const s = (globalThis as W).screens as unknown as { listActionDisabled(e: string, a: string, r: unknown[]): boolean };
      return [s.listActionDisabled('collectiveContract', 'duplicate', [{}, {}]), s.listActionDisabled('collectiveContract', 'invoice', [{}]), s.listActionDisabled('collectiveContract', 'renew', [{}, {}])];
    });
    expect(disabled).toEqual([true, false, false]);
  });
});

describe('services and schedules', () => {
  const openService = async (serviceId: string) => {
    await inPage('/src/screens/collectiveContracts/CollectiveContractServicesTab.tsx', (m, s: string) => (m.openCollectiveContractServiceSheet as (i: string) => void)(s), serviceId);
    await sheet('collectiveContractService', serviceId).locator('[data-sheet-title]').waitFor();
  };
  const scheduleAction = (serviceId: string, name: string) => sheet('collectiveContractService', serviceId).locator(`button[aria-label="${name}"], button[title="${name}"]`).first();

  it('totals the services not crossed out', async () => {
    const id = await newContract();
    const [a, b, c] = await serverCreate(
      'collectiveContractService',
      [100.1, 200.2, 50].map((amount) => ({ ...SERVICE, CollectiveContractId: id, ArticleId: articleId, ServiceName: `Service ${amount}`, Quantity: 1, AnnualPrice: amount, TotalAmount: amount, StartDate: '2025-01-01', EndDate: '2025-12-31' })),
    );
    void a;
    void b;
    await openContract(id);
    await tab('collectiveContract', id, 'details').click();
    await expect.poll(() => page.evaluate((i) => (globalThis as W).screens.rows('collectiveContractService', 'CollectiveContractId', i), id)).toBe(3);
    await inPage(null, async (_m, s: string, load) => {
      const { getStoreByName } = await load('/src/data/stores/storeRegistry.ts');
      getStoreByName('collectiveContractService')!.markForDeletion(s);
    }, c!);
    await expect.poll(() => sheet('collectiveContract', id).locator('[data-services-total]').textContent()).toBe(`Prestations : ${euros(300.3)}`);
  });

  it('refuses a periodicity of 5, a deadline already in the period, and says what is missing', async () => {
    const id = await newContract();
    const [five, taken] = await serverCreate('collectiveContractService', [
      { ...SERVICE, CollectiveContractId: id, ArticleId: articleId, ServiceName: 'Cinq mois', StartDate: '2025-01-01', EndDate: '2025-12-31', Duration: 12, Periodicity: 5 },
      { ...SERVICE, CollectiveContractId: id, ArticleId: articleId, ServiceName: 'Déjà', StartDate: '2025-01-01', EndDate: '2025-12-31', Duration: 12, Periodicity: 3 },
    ]);
    await serverCreate('collectiveContractDeadline', [{ CollectiveContractId: id, CollectiveContractServiceId: taken, Deadline: '2025-04-01', StartDate: '2025-04-01', EndDate: '2025-06-30', Reviewed: false }]);
    await openContract(id);
    await expect.poll(() => page.evaluate((i) => (globalThis as W).screens.rows('collectiveContractDeadline', 'CollectiveContractId', i), id)).toBe(1);
    for (const [serviceId, text] of [
      [five!, "La périodicité doit être de 1, 2, 3, 4, 6 ou 12 mois pour générer l'échéancier."],
      [taken!, 'Pas possible, échéance existante.'],
    ] as const) {
      await openService(serviceId);
      await tab('collectiveContractService', serviceId, 'schedule').click();
      await workspace.clearRequestLog();
      await scheduleAction(serviceId, "Générer l'échéancier").click();
      expect(await dialog()).toEqual({ title: "Générer l'échéancier", message: text });
      expect(await writes()).toEqual([]);
    }
    if (shots) await page.screenshot({ path: path.join(shots, 'collective-schedule.png') });

    // Made in the page only: a service is saved with its article and its dates.
    const bare = await page.evaluate((c) => (globalThis as W & { screens: { createLocal(e: string, v: unknown): string } }).screens.createLocal('collectiveContractService', { CollectiveContractId: c, ServiceName: 'Sans article' }), id);
    await openService(bare);
    await tab('collectiveContractService', bare, 'schedule').click();
    const generate = scheduleAction(bare, "Générer l'échéancier");
    await generate.waitFor();
    expect(await generate.isDisabled()).toBe(true);
    expect(await sheet('collectiveContractService', bare).locator('button[aria-label="Ajouter"], button[title="Ajouter"]').count()).toBe(0);
    // The start date's rules fill the end from the duration: the end is emptied after.
    await page.evaluate(([s, a]) => (globalThis as W).screens.update('collectiveContractService', s!, { ArticleId: a, StartDate: '2025-01-01' }), [bare, articleId]);
    await page.evaluate((s) => (globalThis as W).screens.update('collectiveContractService', s, { EndDate: null }), bare);
    await expect.poll(() => sheet('collectiveContractService', bare).locator('[title="Renseignez les dates de début et de fin de la prestation"]').count()).toBeGreaterThan(0);
  });

  it('deletes the selected deadlines but an invoiced one, which the warning lists, in one save', async () => {
    const id = await newContract();
    const [service] = await serverCreate('collectiveContractService', [{ ...SERVICE, CollectiveContractId: id, ArticleId: articleId, ServiceName: 'Facturée', StartDate: '2025-01-01', EndDate: '2025-12-31' }]);
    const [invoice] = await serverCreate('invoice', [{
      InvoiceNumber: `F${uid()}`, Date: '2025-02-01T00:00:00', AgencyId: agencyId, ...falses('Send', 'TransferredToAccounting', 'CreditNote', 'ForContract', 'AdvanceInvoice', 'ToNotRemind', 'AvailableOnExtranet', 'CeePaid', 'AnahPaid', 'FinancingPaid'), ForCollectiveContract: true,
    }]);
    const deadlines = await serverCreate('collectiveContractDeadline', ['2025-01-01', '2025-02-01', '2025-03-01'].map((d, i) => ({
      CollectiveContractId: id, CollectiveContractServiceId: service, Deadline: d, StartDate: d, EndDate: d, ReviewedPrice: 100 + i, Reviewed: false, InvoiceId: i === 1 ? invoice : null,
    })));
    await openContract(id);
    await expect.poll(() => page.evaluate((i) => (globalThis as W).screens.rows('collectiveContractDeadline', 'CollectiveContractId', i), id)).toBe(3);
    await workspace.clearRequestLog();
    await inPage('/src/screens/collectiveContracts/CollectiveContractDeadlinesTable.tsx', async (m, a: { service: string; ids: string[] }, load) => {
      const { getStoreByName } = await load('/src/data/stores/storeRegistry.ts');
      void (m.deleteSelectedDeadlines as (s: unknown, i: string[], c: (d: { InvoiceId?: unknown }) => boolean) => Promise<void>)(
        getStoreByName('collectiveContractService')!.getById(a.service),
        a.ids,
        (d) => !d.InvoiceId,
      );
    }, { service: service!, ids: deadlines });
    expect(await confirm(true)).toBe('Supprimer définitivement les échéances sélectionnées (3) ?');
    expect(await dialog()).toEqual({ title: 'Supprimer', message: "Échéance facturée : elle n'est plus modifiable\n2025-02-01  101" });
    const log = await writes();
    expect(log.map((r) => r.method)).toEqual(['DELETE']);
    expect(JSON.parse(log[0]!.body).map((r: { Id?: string; id?: string } | string) => (typeof r === 'string' ? r : r.Id ?? r.id)).sort()).toEqual([deadlines[0], deadlines[2]].sort());
  });

  it('the deadline dialog: a new one copies its initial price into the reviewed one, an edited one does not; an invoiced one is read-only', async () => {
    const id = await newContract();
    const [service] = await serverCreate('collectiveContractService', [{ ...SERVICE, CollectiveContractId: id, ArticleId: articleId, ServiceName: 'Dialogue', StartDate: '2025-01-01', EndDate: '2025-12-31', AnnualPrice: 900 }]);
    const [invoice] = await serverCreate('invoice', [{
      InvoiceNumber: `F${uid()}`, Date: '2025-02-01T00:00:00', AgencyId: agencyId, ...falses('Send', 'TransferredToAccounting', 'CreditNote', 'ForContract', 'AdvanceInvoice', 'ToNotRemind', 'AvailableOnExtranet', 'CeePaid', 'AnahPaid', 'FinancingPaid'), ForCollectiveContract: true,
    }]);
    await serverCreate('collectiveContractDeadline', [
      { CollectiveContractId: id, CollectiveContractServiceId: service, Deadline: '2025-01-01', StartDate: '2025-01-01', EndDate: '2025-01-31', InitialPrice: 10, ReviewedPrice: 10, Reviewed: false },
      { CollectiveContractId: id, CollectiveContractServiceId: service, Deadline: '2025-02-01', StartDate: '2025-02-01', EndDate: '2025-02-28', InitialPrice: 20, ReviewedPrice: 20, Reviewed: false, InvoiceId: invoice },
    ]);
    await openContract(id);
    await expect.poll(() => page.evaluate((i) => (globalThis as W).screens.rows('collectiveContractDeadline', 'CollectiveContractId', i), id)).toBe(2);
    await openService(service!);
    await tab('collectiveContractService', service!, 'schedule').click();
    const table = sheet('collectiveContractService', service!);
    await table.locator('button[aria-label="Ajouter"], button[title="Ajouter"]').first().click();
    const modal = page.getByTestId('collective-deadline-modal');
    await modal.waitFor();
    expect(await modal.locator('h3').textContent()).toBe('Nouvelle échéance');
    const inputs = modal.locator('input');
    expect(await inputs.nth(4).inputValue()).toBe('900,0000');
    await inputs.nth(3).fill('1200');
    await inputs.nth(3).press('Tab');
    await expect.poll(() => inputs.nth(6).inputValue()).toBe('1\u202f200,0000');
    await modal.getByRole('button', { name: 'Annuler' }).last().click();

    await table.locator('td[data-field="Deadline"]').first().dblclick();
    await modal.waitFor();
    expect(await modal.locator('h3').textContent()).toBe('Echéance');
    await modal.locator('input').nth(3).fill('55');
    await modal.locator('input').nth(3).press('Tab');
    expect(await modal.locator('input').nth(6).inputValue()).toBe('10,0000');
    await modal.getByRole('button', { name: 'Annuler' }).last().click();

    await table.locator('td[data-field="Deadline"]').nth(1).dblclick();
    await modal.waitFor();
    expect(await modal.locator('[data-deadline-invoiced]').textContent()).toBe('Echéance facturée : lecture seule.');
    expect(await modal.getByRole('button', { name: 'Valider' }).isDisabled()).toBe(true);
    await modal.getByRole('button', { name: 'Annuler' }).last().click();
  });
});

describe('campaigns', () => {
  const openCampaign = async (campaignId: string) => {
    await inPage('/src/screens/collectiveContracts/CollectiveContractInterventionsTab.tsx', (m, s: string) => (m.openCollectiveContractInterventionSheet as (i: string) => void)(s), campaignId);
    await sheet('collectiveContractIntervention', campaignId).locator('[data-sheet-title]').waitFor();
  };

  it('lists the campaigns with their intervention type, management unit and technician, under translated headers', async () => {
    const mark = uid();
    const [unit] = await serverCreate('managementUnit', [{ Label: `Bâtiment ${mark}` }]);
    const [type] = await serverCreate('interventionType', [{ Label: `Entretien ${mark}`, ContractType: 'C' }]);
    const [technician] = await serverCreate('technician', [{ Name: `Noé ${mark}`, Obsolete: false, AgencyId: agencyId }]);
    const id = await newContract();
    const [campaign] = await serverCreate('collectiveContractIntervention', [
      { CollectiveContractId: id, Duration: '01:00', ManagementUnitId: unit, InterventionTypeId: type, TechnicianId: technician, Month: 'Mars;Mai' },
    ]);
    await openContract(id);
    await tab('collectiveContract', id, 'details').click();
    const table = sheet('collectiveContract', id).locator('[data-collective-table="collectiveContractIntervention"]');
    await sheet('collectiveContract', id).locator('[role=tab][data-tab-id="interventions"]').click();
    const cellOf = (field: string) => table.locator(`td[data-item-id="${campaign}"][data-field="${field}"]`);
    await expect.poll(() => cellOf('ManagementUnit.Label').textContent()).toBe(`Bâtiment ${mark}`);
    await expect.poll(() => cellOf('InterventionType.Label').textContent()).toBe(`Entretien ${mark}`);
    await expect.poll(() => cellOf('Technician.Name').textContent()).toBe(`Noé ${mark}`);
    expect(await cellOf('Month').textContent()).toBe('Mars;Mai');
    const headers = (await table.locator('thead th').allTextContents()).map((h) => h.trim()).filter((h) => h !== '');
    expect(headers).toEqual(['Unité de gestion', "Type d'intervention", 'Nombre', 'Mois', 'Semaine(s)', 'Jour(s)', 'Technicien']);
    if (shots) await page.screenshot({ path: path.join(shots, 'collective-campaigns-table.png') });
  });

  it('stores the months chosen joined by ";" and reads a stored text trimmed', async () => {
    const id = await newContract();
    const [campaign] = await serverCreate('collectiveContractIntervention', [{ CollectiveContractId: id, Duration: '01:00', Week: ' Mars ; ;Mai' }]);
    await openContract(id);
    await openCampaign(campaign!);
    const month = sheet('collectiveContractIntervention', campaign!).locator('[data-field="Month"]');
    await month.locator('button').first().click();
    for (const m of ['Janvier', 'Août', 'Decembre']) await page.getByRole('option', { name: m, exact: true }).click();
    await page.keyboard.press('Escape');
    await expect.poll(() => page.evaluate((c) => (globalThis as W).screens.record('collectiveContractIntervention', c)?.Month, campaign!)).toBe('Janvier;Août;Decembre');
    const read = await inPage('/src/core/ops.generated.ts', (m, v: string) => (m.readJoinedChoices as (x: string) => unknown)(v), ' Mars ; ;Mai');
    expect(read).toEqual(['Mars', 'Mai']);
    await month.locator('button').first().click();
    for (const m of ['Janvier', 'Août', 'Decembre']) await page.getByRole('option', { name: m, exact: true }).click();
    await page.keyboard.press('Escape');
    await expect.poll(() => page.evaluate((c) => (globalThis as W).screens.record('collectiveContractIntervention', c)?.Month ?? null, campaign!)).toBeNull();
    if (shots) await page.screenshot({ path: path.join(shots, 'collective-campaign.png') });
  });

  it('shows no client without links, chooses the displayed page with "Tous", saves a capacity alone and the generated ones at once', async () => {
    const [person] = await serverCreate('legalEntity', [{ Name: 'Bailleur' }]);
    const [landlord] = await serverCreate('client', [{ ...CLIENT, AgencyId: agencyId, LegalEntityId: person }]);
    const [residence] = await serverCreate('residence', [{ Name: `Résidence ${uid()}`, DistributeCollective: false, PayingClientId: landlord }]);
    const tenants = Array.from({ length: 120 }, (_, i) => ({ ...CLIENT, AgencyId: agencyId, Reference: `T${i}`, ResidenceId: residence }));
    await serverCreate('client', tenants);
    const id = await newContract({ ClientId: landlord });
    const [campaign] = await serverCreate('collectiveContractIntervention', [{ CollectiveContractId: id, Duration: '01:00', ResidenceId: residence }]);
    await openContract(id);
    await openCampaign(campaign!);
    await workspace.clearRequestLog();
    await tab('collectiveContractIntervention', campaign!, 'concernedClients').click();
    await expect.poll(async () => (await workspace.requestLog()).some((r) => r.path.toLowerCase().endsWith('/client/fetch'))).toBe(true);
    const fetch = (await workspace.requestLog()).filter((r) => r.path.toLowerCase().endsWith('/client/fetch')).at(-1)!;
    expect(JSON.stringify(JSON.parse(fetch.body).Filters)).toContain('{"Rule":{"Id":"null"}}');

    await sheet('collectiveContractIntervention', campaign!).locator('button[title="Modifier les clients concernés"], button[aria-label="Modifier les clients concernés"]').first().click();
    const modal = page.getByTestId('concerned-clients-modal');
    await modal.waitFor();
    await expect.poll(() => modal.locator('tr[data-row-index], [data-row-index]').count()).toBeGreaterThan(0);
    await modal.locator('button[title="Tous"], button[aria-label="Tous"]').first().click();
    await expect.poll(() => modal.locator('[data-chosen-count]').textContent()).toBe('Clients sélectionnés : 50');
    await workspace.clearRequestLog();
    await modal.getByRole('button', { name: 'Valider' }).click();
    await expect.poll(async () => (await writes()).length).toBeGreaterThan(0);
    expect(await page.evaluate((c) => (globalThis as W).screens.liveRows('collectiveContractClient', 'CollectiveContractInterventionId', c), campaign!)).toBe(50);

    // Capacities: generated, saved at once; one number changed, that capacity saved alone.
    await tab('collectiveContractIntervention', campaign!, 'information').click();
    await workspace.clearRequestLog();
    const generate = sheet('collectiveContractIntervention', campaign!).getByRole('button', { name: 'Générer les créneaux' });
    await generate.click();
    await expect.poll(async () => (await writes()).filter((r) => r.path.toLowerCase() === '/api/timeslotcapacity').length).toBeGreaterThan(0);
    const created = (await writes()).find((r) => r.path.toLowerCase() === '/api/timeslotcapacity')!;
    expect(created.method).toBe('POST');
    const slots = JSON.parse(created.body) as { Id: string }[];
    expect(slots.length).toBeGreaterThan(0);
    await expect.poll(() => generate.count()).toBe(0);
    await workspace.clearRequestLog();
    const first = sheet('collectiveContractIntervention', campaign!).locator('[data-capacity] input').first();
    await first.fill('3');
    await first.press('Enter');
    await expect.poll(async () => (await writes()).length).toBe(1);
    const [patch] = await writes();
    expect(patch!.method).toBe('PATCH');
    expect(JSON.parse(patch!.body).length).toBe(1);
    expect(JSON.parse(patch!.body)[0].NumberToSchedule).toBe(3);
  });
});

describe('the price list', () => {
  const openLine = async (lineId: string) => {
    await inPage('/src/screens/collectiveContracts/CollectiveContractPriceListTab.tsx', (m, s: string) => (m.openCollectiveContractArticleSheet as (i: string) => void)(s), lineId);
    await sheet('collectiveContractArticle', lineId).locator('[data-sheet-title]').waitFor();
  };

  it('shows the current price: the latest dated up to today, else the initial unit price, else "—"', async () => {
    const id = await newContract();
    const [full, future, none] = await serverCreate('collectiveContractArticle', [
      { CollectiveContractId: id, ArticleId: articleId, CollectiveContractArticleName: 'Trois prix', InitialUnitPrice: 90 },
      { CollectiveContractId: id, ArticleId: articleId, CollectiveContractArticleName: 'Futur', InitialUnitPrice: 95 },
      { CollectiveContractId: id, ArticleId: articleId, CollectiveContractArticleName: 'Rien' },
    ]);
    await serverCreate('collectiveContractArticlePrice', [
      { CollectiveContractArticleId: full, Date: null, Price: 100 },
      { CollectiveContractArticleId: full, Date: '2025-01-01', Price: 110 },
      { CollectiveContractArticleId: full, Date: '2099-01-01', Price: 130 },
      { CollectiveContractArticleId: future, Date: '2099-01-01', Price: 130 },
    ]);
    await openContract(id);
    await tab('collectiveContract', id, 'details').click();
    await sheet('collectiveContract', id).locator('[data-tab-id="priceList"]').click();
    const cell = (line: string) => sheet('collectiveContract', id).locator(`td[data-item-id="${line}"][data-field="CurrentPrice"]`);
    await expect.poll(() => cell(full!).textContent()).toBe(euros(110));
    expect(await cell(future!).textContent()).toBe(euros(95));
    expect(await cell(none!).textContent()).toBe('—');
    // A price added while the table is shown redraws the column.
    await page.evaluate((l) => (globalThis as W & { screens: { createLocal(e: string, v: unknown): string } }).screens.createLocal('collectiveContractArticlePrice', { CollectiveContractArticleId: l, Date: '2025-02-01', Price: 77 }), none!);
    await expect.poll(() => cell(none!).textContent()).toBe(euros(77));
  });

  it('the first dated price makes two, the default price keeps its date empty and cannot be deleted', async () => {
    const id = await newContract();
    const [line] = await serverCreate('collectiveContractArticle', [{ CollectiveContractId: id, ArticleId: articleId, CollectiveContractArticleName: 'Historique', InitialUnitPrice: 42 }]);
    await openContract(id);
    await expect.poll(() => page.evaluate((i) => (globalThis as W).screens.rows('collectiveContractArticle', 'CollectiveContractId', i), id)).toBe(1);
    await openLine(line!);
    await tab('collectiveContractArticle', line!, 'priceHistory').click();
    const history = sheet('collectiveContractArticle', line!).locator('[data-price-history]');
    await history.getByRole('button', { name: 'Ajouter un prix' }).click();
    const modal = page.getByTestId('article-price-modal');
    await modal.waitFor();
    await modal.locator('input').nth(0).fill('01/03/2025');
    await modal.locator('input').nth(0).press('Enter');
    await modal.locator('input').nth(1).fill('50');
    await modal.locator('input').nth(1).press('Tab');
    await workspace.clearRequestLog();
    await modal.getByRole('button', { name: 'Valider' }).click();
    await expect.poll(() => history.locator('[data-price-row]').count()).toBe(2);
    expect(await history.locator('[data-price-row] td:first-child').allTextContents()).toEqual(['Prix par défaut', '01/03/2025']);
    const created = (await writes()).find((r) => r.path.toLowerCase() === '/api/collectivecontractarticleprice');
    expect(JSON.parse(created!.body).map((p: { Date: unknown; Price: unknown }) => [p.Date, p.Price])).toEqual([[null, 42], ['2025-03-01', 50]]);

    await history.locator('[data-price-row]').first().dblclick();
    await modal.waitFor();
    expect(await modal.locator('input').nth(0).isDisabled() || (await modal.locator('input').nth(0).getAttribute('readonly')) !== null).toBe(true);
    expect(await modal.getByRole('button', { name: 'Valider' }).isDisabled()).toBe(false);
    await modal.getByRole('button', { name: 'Annuler' }).last().click();
    await history.locator('[data-price-row]').first().getByRole('button', { name: 'Supprimer le prix' }).click();
    expect(await dialog()).toEqual({ title: 'Supprimer', message: 'Le prix par défaut ne peut pas être supprimé' });
  });

  it('imports with the box unticked sending no article type, and keeps "Importer" disabled without a file', async () => {
    const id = await newContract();
    await openContract(id);
    const openImport = async () => {
      void inPage('/src/screens/collectiveContracts/CollectiveContractPriceListTab.tsx', (m, c: string) => void (m.importCollectiveContractPriceList as (i: string) => Promise<void>)(c), id);
      const modal = page.getByTestId('price-list-import-modal');
      await modal.waitFor();
      return modal;
    };
    let modal = await openImport();
    const go = () => modal.getByRole('button', { name: 'Importer' });
    expect(await go().isDisabled()).toBe(true);
    await modal.getByLabel('Créer les articles manquants').check();
    await modal.locator('[data-import-file]').setInputFiles({ name: 'bordereau.xlsx', mimeType: 'application/vnd.ms-excel', buffer: Buffer.from('PK-test') });
    await expect.poll(() => go().isDisabled()).toBe(false);
    await modal.getByLabel('Créer les articles manquants').uncheck();
    await workspace.clearRequestLog();
    await go().click();
    // Not a workbook: the server refuses it with its reason.
    expect((await dialog()).message).toContain('InvalidPriceListImport');
    const [sent] = await posts(/\/import-price-list$/);
    expect(JSON.parse(sent!.body)).toEqual({ fileName: 'bordereau.xlsx', fileContentBase64: Buffer.from('PK-test').toString('base64'), createMissingArticles: false, articleType: null });

    // A workbook of one article of the catalogue: its line is added to the price list.
    const found = await fetch(`${workspace.servers.businessRoot}article/fetch`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${workspace.adminToken}` },
      body: JSON.stringify({ PageSize: 1, OrderBy: 'Reference-ASC' }),
    });
    const [article] = ((await found.json()) as { Data: { Reference: string }[] }).Data;
    modal = await openImport();
    await modal.locator('[data-import-file]').setInputFiles({ name: 'bordereau.xlsx', mimeType: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet', buffer: xlsx([['Référence', 'Désignation', 'Unité', 'Prix'], [article!.Reference, 'Ligne importée', 'u', '12.5']]) });
    await expect.poll(() => go().isDisabled()).toBe(false);
    await go().click();
    expect(await dialog()).toEqual({ title: 'Importer un bordereau', message: 'Bordereau importé.' });
    await expect.poll(() => page.evaluate((i) => (globalThis as W).screens.rows('collectiveContractArticle', 'CollectiveContractId', i), id)).toBe(1);
  });

  it('lists increase campaigns with 4 decimals and " %", reviews with 6 and no unit; a saved campaign deleted stays until the save', async () => {
    const [service] = [articleId];
    const id = await newContract();
    await serverCreate('collectiveContractService', [{ ...SERVICE, CollectiveContractId: id, ArticleId: service, ServiceName: 'Révisée', StartDate: '2025-01-01', EndDate: '2025-12-31' }]);
    await serverCreate('collectiveContractUpdateArticle', [{ CollectiveContractId: id, Date: '2025-06-01', CostRise: 2.5, Round: 2, OnInitialPrice: false }]);
    await serverCreate('collectiveContractPriceReview', [{ CollectiveContractId: id, Date: '2025-07-01', CostRise: 1.0123456, OnInitialPrice: false }]);
    await openContract(id);
    await expect.poll(() => page.evaluate((i) => (globalThis as W).screens.rows('collectiveContractUpdateArticle', 'CollectiveContractId', i), id)).toBe(1);
    void inPage('/src/screens/collectiveContracts/CollectiveContractPriceListTab.tsx', (m, c: string) => (m.openUpdateCampaignsModal as (i: string) => void)(c), id);
    const modal = page.getByTestId('update-campaigns-modal');
    await modal.waitFor();
    const entries = modal.locator('[data-campaign-entry]');
    expect(await entries.first().textContent()).toContain(`01/06/2025`);
    expect(await entries.first().textContent()).toContain('2,5000 %');
    await entries.first().getByRole('button', { name: 'Supprimer la campagne' }).click();
    expect(await entries.count()).toBe(1);
    expect(await entries.first().getAttribute('data-deleted')).toBe('true');
    await modal.locator('[data-campaign-add]').click();
    expect(await entries.count()).toBe(2);
    await entries.nth(1).getByRole('button', { name: 'Supprimer la campagne' }).click();
    expect(await entries.count()).toBe(1);
    await modal.getByRole('button', { name: 'Annuler' }).last().click();

    await tab('collectiveContract', id, 'priceReviews').click();
    const reviews = sheet('collectiveContract', id).locator('[data-campaign-panel="collectiveContractPriceReview"] [data-campaign-entry]');
    await expect.poll(() => reviews.count()).toBe(1);
    const text = (await reviews.first().textContent()) ?? '';
    expect(text).toContain('1,012346');
    expect(text).not.toContain('%');
    const options = await inPage('/src/screens/collectiveContracts/CollectiveContractPriceReviewsTab.tsx', async (m, c: string, load) => {
      const { getStoreByName } = await load('/src/data/stores/storeRegistry.ts');
      return (m.reviewArticleOptions as (s: unknown[]) => { value: string; label: string }[])(getStoreByName('collectiveContractService')!.getItems().filter((s: Record<string, unknown>) => s.CollectiveContractId === c));
    }, id);
    const article = await page.evaluate((a) => (globalThis as W).screens.record('article', a), articleId);
    expect(options).toEqual([{ value: articleId, label: article ? `${article.Reference ?? ''} ${article.Label ?? ''}`.trim() || articleId : articleId }]);
  });
});

describe('the planning dialogs', () => {
  it('keeps five support technicians, never the main one; all capacities at 0 keep "Planifier" disabled; the final actions send nothing', async () => {
    const techs = await serverCreate('technician', Array.from({ length: 7 }, (_, i) => ({ Name: `Tech ${uid()} ${i}`, Obsolete: false, AutomaticArchiving: false, AgencyId: agencyId })));
    const kept = await inPage('/src/core/ops.generated.ts', (m, t: string[]) => (m.keepSupportTechnicians as (a: unknown, b: unknown) => unknown)([t[0], ...t.slice(1)], t[0]), techs);
    expect(kept).toEqual(techs.slice(1, 6));
    void inPage('/src/screens/collectiveContracts/planning/openPlanningModals.tsx', (m) => (m.openCollectiveCampaignModal as () => void)(), null);
    const modal = page.getByTestId('collective-campaign-modal');
    await modal.waitFor();
    expect(await modal.getByText('Choisir un contrat collectif et un type d\'intervention').count()).toBe(1);
    expect(await modal.getByRole('button', { name: 'Planifier' }).isDisabled()).toBe(true);
    await workspace.clearRequestLog();
    await modal.getByRole('button', { name: 'Fermer' }).first().click();

    void inPage('/src/screens/collectiveContracts/planning/openPlanningModals.tsx', (m) => (m.openCollectivePeriodicModal as () => void)(), null);
    const periodic = page.getByTestId('collective-periodic-modal');
    await periodic.waitFor();
    expect(await periodic.getByText('Pour tous les contrats collectifs').count()).toBe(1);
    const plan = periodic.getByRole('button', { name: 'Planifier' });
    expect(await plan.isDisabled()).toBe(true);
    await periodic.locator('input').nth(0).fill('01/01/2026');
    await periodic.locator('input').nth(0).press('Enter');
    await periodic.locator('input').nth(1).fill('31/12/2026');
    await periodic.locator('input').nth(1).press('Enter');
    await expect.poll(() => plan.isDisabled()).toBe(false);
    await plan.click();
    expect(await confirm(true)).toBe('Confirmez-vous la planification des RDV ?');
    expect((await dialog()).title).toBe('Fonctionnalité indisponible');
    await periodic.waitFor({ state: 'detached' });
    expect((await writes()).filter((r) => r.method === 'POST')).toEqual([]);
  });

  it('stores a sort order as it is chosen, an emptied one as "2"', async () => {
    const stored = await inPage('/src/screens/collectiveContracts/planning/CollectiveCampaignModal.tsx', async (m, _a: null, load) => {
      const { getConfigValue } = await load('/src/modules/userConfig/state/getConfigValue.ts');
      const order = m.planningSortOrder as (v: unknown) => string;
      const store = m.storePlanningDefault as (p: unknown) => Promise<void>;
      void store({ sortOrder: order('4'), saturday: true });
      const first = getConfigValue('planningDefaults');
      // A second change while the first save is under way: both saved, one after the other.
      await store({ sortOrder: order(null) });
      const second = getConfigValue('planningDefaults');
      const { getStoreByName } = await load('/src/data/stores/storeRegistry.ts');
      const rows = getStoreByName('userConfig')?.getItems().filter((r: { Label?: unknown }) => r.Label === 'planningDefaults') ?? [];
      return [first.sortOrder, first.saturday, first.sunday, second.sortOrder, second.saturday, rows.length];
    }, null);
    expect(stored).toEqual(['4', true, false, '2', true, 1]);
    expect(await page.getByRole('dialog').count()).toBe(0);
  });
});

describe('the server routes', () => {
  const fetchAll = (entity: string, field: string, value: string) =>
    page.evaluate(
      async ([e, f, v]) => {
        const root = (globalThis as unknown as { __VORLANE_SERVICE_ROOTS__: { businessApiUrl: string } }).__VORLANE_SERVICE_ROOTS__.businessApiUrl;
        const r = await fetch(`${root}${e}/fetch`, {
          method: 'POST',
          headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${JSON.parse(localStorage.getItem('vorlane_auth')!).token}` },
          body: JSON.stringify({ PageSize: 500, Filters: { Operator: 'AND', Conditions: [{ Rule: { [f!]: v } }] } }),
        });
        return (await r.json()).Data as Record<string, unknown>[];
      },
      [entity, field, value] as const,
    );

  it('applies the increase campaigns: a price per line at the campaign date, from the current or the initial price, rounded; the campaign dated', async () => {
    const id = await newContract();
    const [line] = await serverCreate('collectiveContractArticle', [{ CollectiveContractId: id, ArticleId: articleId, CollectiveContractArticleName: 'Hausse', InitialUnitPrice: 80 }]);
    await serverCreate('collectiveContractArticlePrice', [{ CollectiveContractArticleId: line, Date: '2025-01-01', Price: 100 }]);
    const [current, initial] = await serverCreate('collectiveContractUpdateArticle', [
      { CollectiveContractId: id, Date: '2025-06-01', CostRise: 2.5, Round: 1, OnInitialPrice: false },
      { CollectiveContractId: id, Date: '2025-09-01', CostRise: 10, Round: 0, OnInitialPrice: true },
    ]);
    await openContract(id);
    await expect.poll(() => page.evaluate((i) => (globalThis as W).screens.rows('collectiveContractUpdateArticle', 'CollectiveContractId', i), id)).toBe(2);
    void inPage('/src/screens/collectiveContracts/UpdateCampaigns.tsx', (m, c: string) => (m.applyCollectiveContractPriceUpdates as (i: string) => Promise<void>)(c), id);
    expect(await confirm(true)).toBe('Appliquer les mises à jour pour ce contrat ?');
    expect((await dialog()).message).toBe('Mises à jour appliquées.');
    const prices = (await fetchAll('collectiveContractArticlePrice', 'CollectiveContractArticleId', line!)).map((p) => [String(p.Date).slice(0, 10), p.Price]).sort();
    expect(prices).toEqual([['2025-01-01', 100], ['2025-06-01', 102.5], ['2025-09-01', 88]]);
    const campaigns = await fetchAll('collectiveContractUpdateArticle', 'CollectiveContractId', id);
    expect(campaigns.filter((c) => c.Id === current || c.Id === initial).every((c) => typeof c.ApplicationDate === 'string' && c.ApplicationDate !== '')).toBe(true);
  });

  it('adds the device to the main site of each client the campaigns concern, once per client', async () => {
    const sites = await serverCreate('site', [{ Name: `Site ${uid()}` }, { Name: `Site ${uid()}` }]);
    const clients = await serverCreate('client', sites.map((s) => ({ ...CLIENT, AgencyId: agencyId, SiteId: s })));
    const [brand] = await serverCreate('deviceBrand', [{ Label: `Marque ${uid()}` }]);
    const id = await newContract();
    const [campaign] = await serverCreate('collectiveContractIntervention', [{ CollectiveContractId: id, Duration: '01:00' }]);
    await serverCreate('collectiveContractClient', [...clients, clients[0]!].map((c) => ({ CollectiveContractId: id, CollectiveContractInterventionId: campaign, ClientId: c })));
    const answer = await page.evaluate(
      async ([c, b]) => {
        const root = (globalThis as unknown as { __VORLANE_SERVICE_ROOTS__: { businessApiUrl: string } }).__VORLANE_SERVICE_ROOTS__.businessApiUrl;
        const r = await fetch(`${root}collectiveContract/${c}/add-parc-device`, {
          method: 'POST',
          headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${JSON.parse(localStorage.getItem('vorlane_auth')!).token}` },
          body: JSON.stringify({ deviceBrandId: b, deviceTypeId: null, deviceCategoryId: null, deviceEnergyId: null, residenceId: null, managementUnitId: null }),
        });
        return [r.status, await r.json()];
      },
      [id, brand!] as const,
    );
    expect(answer).toEqual([200, { createdCount: 2 }]);
    for (const site of sites) expect((await fetchAll('device', 'SiteId', site)).map((d) => d.DeviceBrandId)).toEqual([brand]);
  });

  it('the campaign dialog keeps "Planifier" disabled while the target campaign\'s capacities are all 0', async () => {
    const id = await newContract({ CollectiveContractName: `Planif ${uid()}` });
    const [type] = await serverCreate('interventionType', [{ Label: `Entretien collectif ${uid()}`, ContractType: 'C', ...falses('Maintenance', 'Intermediary', 'UnderContract', 'InvoicePiece', 'InvoiceLabour', 'InvoiceTravel', 'MeasurementRequired', 'UnquantifiedWorkOrder', 'NotChargeablepayingClient', 'QuotationRequired', 'ReturnTracking', 'WorkOrderWithTotal', 'SendMessage', 'ReasonRequired', 'CommentRequired', 'DeviceRequired', 'HourRequired', 'DurationRequired', 'ArrivalDepartueRequired', 'TimeSpentRequired', 'TechnicianRequired', 'AppointmentStateRequired', 'AllCheckRequired', 'WorkOrderNotInHistory', 'SalespersonRequired', 'CheckRequired', 'ConstructionSite', 'NoWorkOrder', 'ReportRequired', 'Extranet', 'SendSatisfactionSurvey', 'AppointmentSendOnApp', 'AutomaticArchiving') }]);
    const [campaign] = await serverCreate('collectiveContractIntervention', [{ CollectiveContractId: id, Duration: '01:00', InterventionTypeId: type }]);
    await serverCreate('timeSlotCapacity', [{ CollectiveContractInterventionId: campaign, Day: 9, Label: '08:00', NumberToSchedule: 0 }, { CollectiveContractInterventionId: campaign, Day: 9, Label: '09:00', NumberToSchedule: 0 }]);
    void inPage('/src/screens/collectiveContracts/planning/openPlanningModals.tsx', (m) => (m.openCollectiveCampaignModal as () => void)(), null);
    const modal = page.getByTestId('collective-campaign-modal');
    await modal.waitFor();
    // No contract chosen: the first campaign of the type among every contract's is the target.
    const typeSelect = modal.locator('div').filter({ hasText: /^Type d'intervention/ }).locator('button').first();
    await typeSelect.click();
    await page.getByRole('option', { name: /Entretien collectif/ }).last().click();
    await expect.poll(() => modal.locator('[data-capacity]').count()).toBe(2);
    expect(await modal.getByRole('button', { name: 'Planifier' }).isDisabled()).toBe(true);
    await workspace.clearRequestLog();
    const first = modal.locator('[data-capacity] input').first();
    await first.fill('4');
    await first.press('Enter');
    await expect.poll(() => modal.locator('[data-capacity-total]').textContent()).toBe('4');
    await expect.poll(async () => (await writes()).map((r) => r.method)).toEqual(['PATCH']);
    await modal.getByRole('button', { name: 'Fermer' }).first().click();
  });
});
