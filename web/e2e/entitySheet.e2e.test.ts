// The entity sheet frame in Debian's Chromium against the devserver, on the whole page signed
// in as a user: a client sheet and a quotation sheet (plain bound fields until their own
// screens exist). The update lock, the deletion mark, one PATCH of the changed fields with the
// hub connection's id, a new quotation's tab title, and a deletion pushed by the hub.
// Build the native devserver first.
import { randomBytes, randomUUID } from 'node:crypto';
import type { Locator, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { keptReusedPage, type ReusedPage } from './support/reusedPage';
import { startWorkspaceServers, type WorkspaceServers } from './support/workspaceServers';
import { storeSession, type SignedIn } from './support/storedSession.mjs';

const password = randomBytes(12).toString('hex');
const adminToken = randomBytes(24).toString('hex');
const DELETION_PENDING = 'Fiche marquée pour suppression : enregistrez pour supprimer, ou annulez';

interface EntitySheetGlobals {
  entitySheet: {
    openSheet(endpoint: string, id: string): Promise<void>;
    newQuotation(values: Record<string, unknown>): string;
    createLocal(endpoint: string, values: Record<string, unknown>): string;
    tabs(): { id: string; title: string }[];
    record(endpoint: string, id: string): Record<string, unknown> | null;
    isDeleted(endpoint: string, id: string): boolean;
    isModified(endpoint: string, id: string): boolean;
    setParameter(name: string, value: string): void;
    sessionReady(): boolean;
    connectionId(): string;
    firstIds(endpoint: string, count: number): Promise<string[]>;
    load(endpoint: string, id: string): Promise<unknown>;
  };
}
type W = typeof globalThis & EntitySheetGlobals;
interface LoggedRequest {
  method: string;
  path: string;
  status: number;
  headers: Record<string, string>;
  body: string;
}

let servers: WorkspaceServers;
let origin: string;
let businessRoot: string;
let authRoot: string;
let pages: ReusedPage;
const pageErrors: string[] = [];
let page: Page;
let claire: SignedIn;
let admin: { user: { id: string } };

async function post(url: string, body: unknown, headers: Record<string, string> = {}): Promise<Response> {
  return fetch(url, { method: 'POST', headers: { 'Content-Type': 'application/json', ...headers }, body: JSON.stringify(body) });
}

async function signIn(name: string) {
  const r = await post(`${authRoot}api/auth/login`, { Email: name, Password: password, RememberMachine: false });
  expect(r.status).toBe(200);
  return (await r.json()) as typeof claire;
}

async function hook(name: string, body: unknown): Promise<unknown> {
  const r = await post(`${businessRoot}_devserver/${name}`, body, { Authorization: `Bearer ${adminToken}` });
  expect(r.status).toBe(200);
  return r.json();
}

const devserverRequests = (method: string) =>
  fetch(`${businessRoot}_devserver/requests`, { method, headers: { Authorization: `Bearer ${adminToken}` } });
async function requestLog(): Promise<LoggedRequest[]> {
  return (await (await devserverRequests('GET')).json()) as LoggedRequest[];
}
async function clearRequestLog(): Promise<void> {
  await devserverRequests('DELETE');
}
const changes = async () => (await requestLog()).filter((r) => r.method !== 'GET' && !r.path.endsWith('/fetch') && !r.path.includes('/hubs/'));

beforeAll(async () => {
  servers = await startWorkspaceServers({ password, adminToken });
  ({ origin, businessRoot, authRoot } = servers);
  claire = await signIn('claire.martin');
  admin = await signIn('admin');
});

afterAll(async () => {
  await servers?.close();
});

/** The signed-in workspace of a fresh browser profile: the session restored from storage, the hubs connected. */
async function openWorkspace(): Promise<Page> {
  // The page the worker's last file left (./support/reusedPage.ts), on empty storage.
  pages = await keptReusedPage({ locale: 'fr-FR', viewport: { width: 1500, height: 900 } });
  const context = await pages.context();
  context.setDefaultTimeout(30_000);
  pages.own(
    await context.addInitScript(
      (roots) => {
        (globalThis as unknown as { __VORLANE_SERVICE_ROOTS__: unknown }).__VORLANE_SERVICE_ROOTS__ = roots;
      },
      { businessApiUrl: businessRoot, authApiUrl: authRoot },
    ),
  );
  pages.own(await storeSession(context, origin, claire));
  const { page } = await pages.open(`${origin}/e2e/harness/entitySheet.html`);
  page.on('pageerror', (e) => pageErrors.push(e.message));
  // A loaded machine can take long over the first start (the core, the preload of the reference tables).
  await page.getByTestId('workspace').waitFor({ timeout: 90_000 });
  await page.waitForFunction(() => (globalThis as W).entitySheet.sessionReady(), undefined, { timeout: 90_000 });
  return page;
}

const sheetOf = (page: Page, endpoint: string, id: string) => page.locator(`[data-entity-sheet="${endpoint}-${id}"]`);
const actionOf = (page: Page, endpoint: string, id: string, name: string) => sheetOf(page, endpoint, id).locator(`[data-sheet-banner] [data-sheet-action="${name}"]`);
/** A tooltip text: the shell takes `title` off an element while the pointer is over it, so the pointer is moved away first. */
async function tooltipOf(page: Page, locator: Locator): Promise<string | null> {
  await page.mouse.move(1, 1);
  return locator.getAttribute('title');
}
const tabTitle = (page: Page, tabId: string) => page.evaluate((t) => (globalThis as W).entitySheet.tabs().find((tab) => tab.id === t)?.title ?? null, tabId);

async function openClient(page: Page, at = 0): Promise<{ id: string; reference: string }> {
  const ids = await page.evaluate((n) => (globalThis as W).entitySheet.firstIds('client', n), at + 1);
  const id = ids[at]!;
  await page.evaluate((i) => (globalThis as W).entitySheet.openSheet('client', i), id);
  const reference = String((await page.evaluate((i) => (globalThis as W).entitySheet.record('client', i), id))!.Reference);
  await sheetOf(page, 'client', id).locator('[data-sheet-title]').getByText(reference).waitFor();
  return { id, reference };
}

// One signed-in window serves every test (its start preloads the reference tables); each test
// opens records of its own.
describe('the entity sheet frame', () => {
  beforeAll(async () => {
    page = await openWorkspace();
  }, 180_000);
  afterAll(async () => {
    await pages?.close();
    expect(pageErrors).toEqual([]);
  });

  it('delete strikes the title through, locks every field with the pending-deletion reason and turns save into the deletion; revert removes the mark', async () => {
    const { id } = await openClient(page);
    const sheet = sheetOf(page, 'client', id);
    expect(await tooltipOf(page, actionOf(page, 'client', id, 'save'))).toBe('Sauvegarder client');
    expect(await tooltipOf(page, actionOf(page, 'client', id, 'revert'))).toBe('Annuler les modifications client');
    expect(await tooltipOf(page, actionOf(page, 'client', id, 'delete'))).toBe('Supprimer client');
    await actionOf(page, 'client', id, 'delete').locator('button').click();
    const title = sheet.locator('[data-sheet-title]');
    await expect.poll(() => title.getAttribute('class')).toContain('line-through');
    expect(await title.evaluate((el) => getComputedStyle(el).textDecorationLine)).toBe('line-through');
    const fields = sheet.locator('[data-field]');
    expect(await fields.count()).toBe(4);
    for (const field of await fields.all()) {
      expect(await tooltipOf(page, field)).toBe(DELETION_PENDING);
      expect(await field.locator('input, textarea').first().evaluate((el: HTMLInputElement) => el.readOnly || el.disabled)).toBe(true);
    }
    expect(await tooltipOf(page, actionOf(page, 'client', id, 'save'))).toBe('Supprimer définitivement client');
    expect(await actionOf(page, 'client', id, 'delete').locator('button').isDisabled()).toBe(true);
    await actionOf(page, 'client', id, 'revert').locator('button').click();
    await expect.poll(() => title.getAttribute('class')).not.toContain('line-through');
    expect(await page.evaluate((i) => (globalThis as W).entitySheet.isDeleted('client', i), id)).toBe(false);
    expect(await tooltipOf(page, sheet.locator('[data-field="Reference"]'))).toBeNull();
    expect(await tooltipOf(page, actionOf(page, 'client', id, 'save'))).toBe('Sauvegarder client');
  });

  it('Ctrl+S while typing sends one PATCH with only the changed field and the hub connection id', async () => {
    const { id } = await openClient(page, 1);
    await clearRequestLog();
    const input = sheetOf(page, 'client', id).locator('[data-field="CommentAboutClient"] textarea');
    await input.click();
    await input.fill('Rappeler avant la visite');
    await page.keyboard.press('Control+s');
    await page.waitForFunction((i) => !(globalThis as W).entitySheet.isModified('client', i) && (globalThis as W).entitySheet.record('client', i)?.CommentAboutClient === 'Rappeler avant la visite', id);
    await expect.poll(async () => (await changes()).length).toBe(1);
    const [patch] = await changes();
    expect(patch).toMatchObject({ method: 'PATCH', status: 200 });
    expect(patch!.path.toLowerCase()).toContain('client');
    expect(JSON.parse(patch!.body)).toEqual([{ Id: id, CommentAboutClient: 'Rappeler avant la visite' }]);
    const connectionId = await page.evaluate(() => (globalThis as W).entitySheet.connectionId());
    expect(connectionId).not.toBe('');
    expect(patch!.headers['X-SignalR-ConnectionId']).toBe(connectionId);
  });

  it('a quotation whose update is locked: every field disabled with the reason, save and revert disabled, Ctrl+S sends nothing', async () => {
    const [id] = await page.evaluate(() => (globalThis as W).entitySheet.firstIds('quotation', 1));
    // The company whose printed quotations are frozen, and a printed quotation.
    await page.evaluate(() => (globalThis as W).entitySheet.setParameter('specific', 'TRELM47'));
    await hook('act-as', { userId: admin.user.id, entity: 'quotation', method: 'PATCH', body: [{ Id: id, Printed: true }] });
    await page.waitForFunction((i) => (globalThis as W).entitySheet.record('quotation', i!)?.Printed === true, id);
    await page.evaluate((i) => (globalThis as W).entitySheet.openSheet('quotation', i!), id);
    const sheet = sheetOf(page, 'quotation', id!);
    await sheet.locator('[data-field="Name"]').waitFor();
    const reason = "Devis imprimé ou envoyé par mail : il n'est plus modifiable";
    // A field with a lock of its own that holds shows that lock's reason.
    const reasons: Record<string, string> = {
      QuotationNumber: "Numéro et dépôt ne se saisissent qu'à la création du devis",
      Name: reason,
      Description: reason,
    };
    const fields = sheet.locator('[data-field]');
    expect(await fields.count()).toBe(3);
    for (const field of await fields.all()) {
      const name = (await field.getAttribute('data-field'))!;
      expect(await tooltipOf(page, field), name).toBe(reasons[name]);
      expect(await field.locator('input, textarea').first().evaluate((el: HTMLInputElement) => el.readOnly || el.disabled), name).toBe(true);
    }
    for (const name of ['save', 'revert', 'delete']) expect(await actionOf(page, 'quotation', id!, name).locator('button').isDisabled(), name).toBe(true);
    await clearRequestLog();
    await sheet.locator('[data-field="Name"] input').click();
    await page.keyboard.press('Control+s');
    await page.waitForTimeout(500);
    expect(await changes()).toEqual([]);
    expect(await page.evaluate((i) => (globalThis as W).entitySheet.isModified('quotation', i!), id)).toBe(false);
  });

  it('a new quotation saved with its line is numbered by the server, and its tab and title follow', async () => {
    const [model] = await page.evaluate(() => (globalThis as W).entitySheet.firstIds('quotation', 1));
    const id = await page.evaluate((m) => {
      const { SiteClientId, PayingClientId, AgencyId } = (globalThis as W).entitySheet.record('quotation', m!)!;
      const made = (globalThis as W).entitySheet.newQuotation({ SiteClientId, PayingClientId, AgencyId, Date: '2026-03-02' });
      (globalThis as W).entitySheet.createLocal('quotationLine', { QuotationId: made, Type: 'C', Label: 'Pose', Quantity: 1, Position: 'a0', Level: 0 });
      return made;
    }, model);
    const tabId = `quotation-${id}`;
    const sheet = sheetOf(page, 'quotation', id);
    await sheet.locator('[data-field="QuotationNumber"]').waitFor();
    expect(await tabTitle(page, tabId)).toBe('Nouveau devis');
    await clearRequestLog();
    await page.keyboard.press('Control+s');
    // One PATCH with its line: the number reaches the page through the live-data hub.
    await expect.poll(async () => (await changes()).map((r) => `${r.method} ${r.status}`)).toEqual(['PATCH 200']);
    await expect.poll(() => tabTitle(page, tabId), { timeout: 10_000 }).toMatch(/^D2026\d{3}$/);
    const number = await tabTitle(page, tabId);
    expect(await sheet.locator('[data-sheet-title]').textContent()).toBe(`Devis N°${number}`);
    expect(await sheet.locator('[data-field="QuotationNumber"] input').inputValue()).toBe(number);
  });

  it('a new quotation\'s tab goes from "Nouveau devis" to its number; deleting it and saving closes its tab without a word', async () => {
    // Made for the client site and company of a quotation already there, as a list's "new" is.
    const [model] = await page.evaluate(() => (globalThis as W).entitySheet.firstIds('quotation', 1));
    const id = await page.evaluate((m) => {
      const { SiteClientId, PayingClientId, AgencyId } = (globalThis as W).entitySheet.record('quotation', m!)!;
      return (globalThis as W).entitySheet.newQuotation({ SiteClientId, PayingClientId, AgencyId });
    }, model);
    const tabId = `quotation-${id}`;
    const sheet = sheetOf(page, 'quotation', id);
    await sheet.locator('[data-field="QuotationNumber"]').waitFor();
    expect(await tabTitle(page, tabId)).toBe('Nouveau devis');
    await page.getByTestId(`tab-${tabId}`).getByText('Nouveau devis').waitFor();
    await clearRequestLog();
    await sheet.locator('[data-field="QuotationNumber"] input').fill('D2099001');
    await page.keyboard.press('Control+s');
    await page.getByTestId(`tab-${tabId}`).getByText('D2099001').waitFor();
    await expect.poll(async () => (await changes()).map((r) => `${r.method} ${r.status}`)).toEqual(['POST 200']);
    await page.waitForFunction((i) => !(globalThis as W).entitySheet.isModified('quotation', i), id);
    expect(await tabTitle(page, tabId)).toBe('D2099001');
    expect(await sheet.locator('[data-sheet-title]').textContent()).toBe('Devis N°D2099001');

    // The drawer opens over the whole sheet, its handle then carries the banner's actions.
    const drawer = sheet.locator('[data-sheet-drawer]');
    const handle = sheet.getByTestId('drawer-handle');
    expect(await drawer.getAttribute('data-sheet-drawer')).toBe('closed');
    expect(await handle.locator('[data-sheet-action]').count()).toBe(0);
    await sheet.getByTestId('drawer-toggle').click();
    await expect.poll(() => drawer.getAttribute('data-sheet-drawer')).toBe('open');
    await sheet.getByTestId('drawer-content').waitFor();
    await expect.poll(() => handle.locator('[data-sheet-action]').count()).toBe(4);
    await sheet.getByTestId('drawer-toggle').click();
    await expect.poll(() => drawer.getAttribute('data-sheet-drawer')).toBe('closed');
    await expect.poll(() => handle.locator('[data-sheet-action]').count()).toBe(0);
    // Dragged up by its handle: the height follows the pointer, from the closed 60 px (once
    // the closing transition has ended, so the handle is where the pointer is put).
    await expect.poll(async () => Math.round((await drawer.boundingBox())!.height)).toBe(60);
    const box = (await handle.boundingBox())!;
    await page.mouse.move(box.x + 40, box.y + box.height / 2);
    await page.mouse.down();
    await page.mouse.move(box.x + 40, box.y + box.height / 2 - 100, { steps: 5 });
    await page.mouse.move(box.x + 40, box.y + box.height / 2 - 200, { steps: 5 });
    await page.mouse.up();
    await expect.poll(async () => Math.round((await drawer.boundingBox())!.height)).toBe(260);
    expect(await drawer.getAttribute('data-sheet-drawer')).toBe('open');
    await sheet.getByTestId('drawer-toggle').click();
    await expect.poll(async () => Math.round((await drawer.boundingBox())!.height)).toBe(60);

    await actionOf(page, 'quotation', id, 'delete').locator('button').click();
    await actionOf(page, 'quotation', id, 'save').locator('button').click();
    await page.waitForFunction((t) => !(globalThis as W).entitySheet.tabs().some((tab) => tab.id === t), tabId);
    await page.waitForTimeout(300);
    expect(await page.locator('[data-dialog-backdrop]').count()).toBe(0);
  });

  it('a sheet for an id the server does not have stays open', async () => {
    const id = randomUUID();
    await clearRequestLog();
    await page.evaluate((i) => (globalThis as W).entitySheet.openSheet('client', i), id);
    await sheetOf(page, 'client', id).locator('[data-field="Reference"]').waitFor();
    // The sheet asked the server for its record, which answered none.
    await expect.poll(async () => (await requestLog()).filter((r) => r.path.toLowerCase().includes('client/fetch')).length).toBeGreaterThan(0);
    await page.waitForTimeout(500);
    expect((await page.evaluate(() => (globalThis as W).entitySheet.tabs())).map((t) => t.id)).toContain(`client-${id}`);
  });

  it('a deletion pushed by the hub closes the tab and tells the user that the unsaved edits are lost', async () => {
    const id = randomUUID();
    await hook('act-as', { userId: admin.user.id, entity: 'client', method: 'POST', body: [{ Id: id, Reference: 'C-HUB-1', Email: 'hub@exemple.fr' }] });
    await page.evaluate((i) => (globalThis as W).entitySheet.load('client', i), id);
    await page.evaluate((i) => (globalThis as W).entitySheet.openSheet('client', i), id);
    const sheet = sheetOf(page, 'client', id);
    await sheet.locator('[data-sheet-title]').getByText('C-HUB-1').waitFor();
    const input = sheet.locator('[data-field="CommentAboutClient"] textarea');
    await input.fill('Note en cours');
    await input.blur();
    await page.waitForFunction((i) => (globalThis as W).entitySheet.isModified('client', i), id);

    await hook('act-as', { userId: admin.user.id, entity: 'client', method: 'DELETE', body: [id] });
    await page.waitForFunction((i) => !(globalThis as W).entitySheet.tabs().some((tab) => tab.id === `client-${i}`), id);
    const dialog = page.getByRole('dialog', { name: 'Fiche supprimée' });
    await dialog.waitFor();
    expect(await dialog.locator('[data-dialog-message]').textContent()).toBe(
      'La fiche Client C-HUB-1 a été supprimée ailleurs (par un autre utilisateur ou dans une autre fenêtre) : son onglet a été fermé et vos modifications non enregistrées sont perdues.',
    );
  });
});
