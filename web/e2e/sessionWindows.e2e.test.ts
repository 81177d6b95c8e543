// Several windows of one signed-in session in one browser context against the devserver: one
// leader holds the hubs, hub changes flash and reach every window, a detached window takes over
// unsaved edits, the window limit, tab moves to a window that is still starting, the preload
// with a failing table, and a server ForceDisconnect. Build the native devserver first.
import { randomBytes } from 'node:crypto';
import { type Browser, type BrowserContext, type Page } from 'playwright-core';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { startWorkspaceServers, type WorkspaceServers } from './support/workspaceServers';
import { storeSession, type SignedIn } from './support/storedSession.mjs';

const password = randomBytes(12).toString('hex');
const adminToken = randomBytes(24).toString('hex');

let servers: WorkspaceServers;
let browser: Browser;
let origin: string;
let businessRoot: string;
let authRoot: string;
let context: BrowserContext;
let consoleLines: string[];
let pageErrors: string[];
let claire: SignedIn;
let admin: { user: { id: string } };

interface SessionWindowsGlobals {
  sessionWindows: {
    started: Promise<void>;
    received: { id: string; title: string }[];
    getStoreByName: typeof import('../src/data/stores/storeRegistry').getStoreByName;
    moveTabToWindow: typeof import('../src/modules/windows/state/currentWindow').moveTabToWindow;
    getDetachedIndex: () => number | null;
    useAuthStore: typeof import('../src/modules/session/state/useAuthStore').useAuthStore;
    useActivityLogStore: typeof import('../src/modules/activityLog/state/useActivityLogStore').useActivityLogStore;
  };
}
type W = typeof globalThis & SessionWindowsGlobals;

async function post(url: string, body: unknown, headers: Record<string, string> = {}): Promise<Response> {
  return fetch(url, { method: 'POST', headers: { 'Content-Type': 'application/json', ...headers }, body: JSON.stringify(body) });
}

async function signIn(name: string) {
  const r = await post(`${authRoot}api/auth/login`, { Email: name, Password: password, RememberMachine: false });
  expect(r.status).toBe(200);
  const answer = (await r.json()) as { token?: string; user?: { id: string } };
  expect(answer.token).toBeTruthy();
  return answer as typeof claire;
}

async function hook(name: string, body: unknown): Promise<unknown> {
  const r = await post(`${businessRoot}_devserver/${name}`, body, { Authorization: `Bearer ${adminToken}` });
  expect(r.status).toBe(200);
  return r.json();
}

beforeAll(async () => {
  servers = await startWorkspaceServers({ password, adminToken });
  ({ origin, browser, businessRoot, authRoot } = servers);
  claire = await signIn('claire.martin');
  admin = await signIn('admin');
});

afterAll(async () => {
  await servers?.close();
});

beforeEach(async () => {
  context = await browser.newContext({ locale: 'fr-FR' });
  context.setDefaultTimeout(20_000);
  consoleLines = [];
  pageErrors = [];
  await context.addInitScript(
    (roots) => {
      (globalThis as unknown as { __VORLANE_SERVICE_ROOTS__: unknown }).__VORLANE_SERVICE_ROOTS__ = roots;
    },
    { businessApiUrl: businessRoot, authApiUrl: authRoot },
  );
  context.on('page', (p) => watch(p));
  // The stored session every main window of the context restores.
  await storeSession(context, origin, claire);
});

afterEach(async () => {
  await context.close();
  expect(pageErrors).toEqual([]);
  // Neither the token nor a snapshot is ever written to a console.
  expect(consoleLines.filter((l) => l.includes(claire.token))).toEqual([]);
});

function watch(page: Page): void {
  page.on('console', (m) => consoleLines.push(m.text()));
  page.on('pageerror', (e) => pageErrors.push(e.message));
}

async function openWindow(search = ''): Promise<Page> {
  const page = await context.newPage();
  await page.goto(`${origin}/e2e/harness/sessionWindows.html${search}`);
  await page.evaluate(() => (globalThis as W).sessionWindows.started);
  return page;
}

const waitReady = (page: Page) => page.waitForSelector('body[data-ready="true"]', { state: 'attached' });

async function loadClients(page: Page, count = 3): Promise<string[]> {
  return page.evaluate(async (n) => {
    const clients = (globalThis as W).sessionWindows.getStoreByName('client')!;
    const answer = await clients.getAll(n, 1);
    return answer.itemIds;
  }, count);
}

const cell = (id: string, field: string) => `td[data-item-id="${id}"][data-field="${field}"]`;

describe('the windows of one session', () => {
  it('only the leader connects the hubs; a hub change flashes and reaches every window, the user\'s own change does not flash', async () => {
    const negotiations: string[] = [];
    context.on('request', (r) => {
      if (r.url().includes('/negotiate')) negotiations.push(new URL(r.url()).pathname);
    });
    const main = await openWindow();
    await waitReady(main);
    const [a, b] = await loadClients(main);
    const one = await openWindow();
    const two = await openWindow('?detached=2');
    expect(await one.evaluate(() => (globalThis as W).sessionWindows.getDetachedIndex())).toBe(1);
    for (const page of [one, two]) await page.waitForSelector(cell(a!, 'Email'), { state: 'attached' });
    expect(negotiations.sort()).toEqual(['/api/hubs/customerListLiveData/negotiate', '/auth/hubs/auth/negotiate']);
    const heldHubs = await Promise.all(
      [main, one, two].map((p) => p.evaluate(() => (globalThis as W).sessionWindows.useAuthStore.getState().modelEventSocket !== null)),
    );
    expect(heldHubs).toEqual([true, false, false]);

    await hook('act-as', { userId: admin.user.id, entity: 'client', method: 'PATCH', body: [{ Id: a, CommentAboutClient: 'Rappeler lundi' }] });
    for (const page of [main, one, two]) {
      await page.waitForSelector(`${cell(a!, 'CommentAboutClient')}[data-ws-flash="true"]`, { state: 'attached' });
      expect(await page.textContent(cell(a!, 'CommentAboutClient'))).toBe('Rappeler lundi');
    }

    await hook('act-as', { userId: claire.user.id, entity: 'client', method: 'PATCH', body: [{ Id: b, CommentAboutClient: 'Vu par moi' }] });
    await main.waitForFunction(
      ([selector]) => document.querySelector(selector!)?.textContent === 'Vu par moi',
      [cell(b!, 'CommentAboutClient')],
    );
    expect(await main.getAttribute(cell(b!, 'CommentAboutClient'), 'data-ws-flash')).toBeNull();
  });

  it('a detached window opened over unsaved edits takes them with their originals and reverts them; logs are shared and cleared together', async () => {
    const main = await openWindow();
    await waitReady(main);
    const [a] = await loadClients(main, 1);
    const original = await main.evaluate((id) => (globalThis as W).sessionWindows.getStoreByName('client')!.getById(id)!.CommentAboutClient ?? null, a!);
    await main.evaluate((id) => (globalThis as W).sessionWindows.getStoreByName('client')!.updateItemLocally(id, { CommentAboutClient: 'Brouillon' }), a!);

    const two = await openWindow('?detached=2');
    await two.waitForFunction(([selector]) => document.querySelector(selector!)?.textContent === 'Brouillon', [cell(a!, 'CommentAboutClient')]);
    expect(await two.evaluate((id) => (globalThis as W).sessionWindows.getStoreByName('client')!.isItemModified(id), a!)).toBe(true);
    await two.evaluate((id) => (globalThis as W).sessionWindows.getStoreByName('client')!.revertItem(id), a!);
    const reverted = (page: Page) =>
      page.evaluate((id) => {
        const store = (globalThis as W).sessionWindows.getStoreByName('client')!;
        return { value: store.getById(id)!.CommentAboutClient ?? null, modified: store.isItemModified(id) };
      }, a!);
    expect(await reverted(two)).toEqual({ value: original, modified: false });
    await main.waitForFunction((id) => !(globalThis as W).sessionWindows.getStoreByName('client')!.isItemModified(id), a!);
    expect(await reverted(main)).toEqual({ value: original, modified: false });

    const one = await openWindow('?detached=1');
    const id = await two.evaluate(() => (globalThis as W).sessionWindows.useActivityLogStore.getState().push({ action: 'note', details: 'slot 2' }));
    expect(id).toBeGreaterThan(2_000_000_000);
    const ids = (page: Page) => page.evaluate(() => (globalThis as W).sessionWindows.useActivityLogStore.getState().entries.map((e) => e.Id));
    for (const page of [main, one]) await page.waitForFunction((n) => (globalThis as W).sessionWindows.useActivityLogStore.getState().entries.some((e) => e.Id === n), id);
    expect([await ids(main), await ids(one), await ids(two)]).toEqual([[id], [id], [id]]);
    await one.evaluate(() => (globalThis as W).sessionWindows.useActivityLogStore.getState().clear());
    for (const page of [main, two]) await page.waitForFunction(() => (globalThis as W).sessionWindows.useActivityLogStore.getState().entries.length === 0);
    expect([await ids(main), await ids(one), await ids(two)]).toEqual([[], [], []]);
  });

  it('rejects a fourth window and a held slot with the window-limit screen; a tab sent to a window still starting arrives once it is ready', async () => {
    const main = await openWindow();
    await waitReady(main);
    await openWindow('?detached=2');
    const popup = context.waitForEvent('page');
    const moved = await main.evaluate(async () => {
      const w = (globalThis as W).sessionWindows;
      const first = await w.moveTabToWindow({ id: 'clients', title: 'Clients' }, { kind: 'new' }, null, () => {});
      const second = await w.moveTabToWindow({ id: 'invoices', title: 'Factures', props: { year: 2026 } }, { kind: 'detached', index: 1 }, null, () => {});
      return [first, second];
    });
    expect(moved).toEqual([true, true]);
    const one = await popup;
    expect(new URL(one.url()).searchParams.get('detached')).toBe('1');
    await one.waitForFunction(() => (globalThis as W).sessionWindows?.received.some((t) => t.id === 'invoices'));
    const received = await one.evaluate(() => (globalThis as W).sessionWindows.received);
    expect(received.map((t) => t.id)).toEqual(['clients', 'clients', 'invoices']);
    expect(received[2]).toEqual({ id: 'invoices', title: 'Factures', props: { year: 2026 } });

    for (const search of ['', '?detached=2']) {
      const rejected = await openWindow(search);
      expect(await rejected.getAttribute('body', 'data-role')).toBe('rejected');
      await rejected.waitForSelector('[data-testid="window-limit"]');
      expect(await rejected.textContent('[data-testid="window-limit"] h1')).toBe('Nombre maximum de fenêtres atteint');
      expect(await rejected.textContent('[data-testid="window-limit"] p')).toContain('limité à 3 fenêtres simultanées (1 principale + 2 secondaires)');
    }
  });

  it('logs a failing tariff preload while the sixteen other tables load', async () => {
    await context.route('**/api/tariff/fetch', (route) => route.fulfill({ status: 500, contentType: 'application/json', body: '{"Message":"Panne"}' }));
    const answered = new Set<string>();
    context.on('requestfinished', (r) => {
      const m = /\/api\/([a-z]+)\/fetch$/.exec(new URL(r.url()).pathname);
      if (m) answered.add(m[1]!);
    });
    const main = await openWindow();
    await waitReady(main);
    const preloaded = ['parameter', 'agency', 'userAgency', 'technicianRight', 'userListPreferences', 'userFilterPreferences', 'userConfig', 'tariff',
      'contractType', 'analytic', 'geographicalArea', 'advice', 'vat', 'timeSlot', 'movementType', 'aid', 'technicianExclusion'];
    // Every entry has been answered and taken in.
    await expect.poll(() => preloaded.every((n) => answered.has(n.toLowerCase())), { timeout: 20_000 }).toBe(true);
    await main.waitForFunction((names) => names.every((n) => !(globalThis as W).sessionWindows.getStoreByName(n)!.isLoading), preloaded);
    const states = await main.evaluate((names) => {
      const w = (globalThis as W).sessionWindows;
      return Object.fromEntries(names.map((n) => [n, w.getStoreByName(n)!.error === null]));
    }, preloaded);
    expect(Object.entries(states).filter(([, ok]) => !ok).map(([n]) => n)).toEqual(['tariff']);
    expect(consoleLines.filter((l) => l.startsWith('[preload] échec tarifs (UCL_CLIENT_039):'))).toHaveLength(1);
    expect(consoleLines.filter((l) => l.startsWith('[preload] échec'))).toHaveLength(1);
  });

  it('a server ForceDisconnect signs every window out', async () => {
    const main = await openWindow();
    await waitReady(main);
    const popup = context.waitForEvent('page');
    await main.evaluate(() => (globalThis as W).sessionWindows.moveTabToWindow({ id: 'clients', title: 'Clients' }, { kind: 'new' }, null, () => {}));
    const detached = await popup;
    await detached.waitForFunction(() => (globalThis as W).sessionWindows?.useAuthStore.getState().isAuthenticated === true);
    const reloaded = main.waitForEvent('load');
    const closed = detached.waitForEvent('close');
    await hook('auth-event', { event: 'ForceDisconnect', userId: claire.user.id });
    await Promise.all([reloaded, closed]);
    await main.evaluate(() => (globalThis as W).sessionWindows.started);
    expect(await main.getAttribute('body', 'data-auth')).toBe('signed-out');
    expect(JSON.parse((await main.evaluate(() => localStorage.getItem('vorlane_auth'))) ?? '{}').token ?? null).toBeNull();
  });
});
