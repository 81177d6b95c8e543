// The appointments list's filters over a store in Chromium against the devserver, with more
// technicians than the first page of choices holds (added by the test, not by the demo): a
// technician beyond the first 200 found through the server, the next page loaded once on
// scrolling to the end, the chip's live label of a record missing from the cache and renamed
// in a second window, and the side panel's selects driven by the keyboard alone.
import { randomUUID } from 'node:crypto';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { type HarnessServers, startHarnessServers } from './devserverPage';

const ADMIN = '0b5e3f1a-6c1d-4e2a-9f00-000000000001';
const SHOTS = process.env.VORLANE_E2E_SHOTS;

interface FiltersWindow {
  listsHarness: {
    signIn(userId: string, token: string): Promise<void>;
    openTabById(id: string): boolean;
    setConfigValue(key: string, value: unknown): void;
    getStoreByName(name: string): { reset(): void; updateItemLocally(id: string, u: Record<string, unknown>): void; save(id: string): Promise<unknown>; getById(id: string): unknown } | undefined;
  };
  listsHarnessReady: Promise<unknown>;
  filtersHarness: { useRealSidebar(): void; startWindowSync(): void };
}

const FIXTURE = 230;
const technicians = Array.from({ length: FIXTURE }, (_, i) => ({ Id: randomUUID(), Name: `Fixture Technicien ${String(i).padStart(3, '0')}`, Obsolete: false }));

let h: HarnessServers;
// Both windows of the session live in one browser context, as two windows of one page would.
let main: Page;
let second: Page;

async function post(entity: string, body: unknown[]): Promise<number> {
  const r = await fetch(`${h.businessRoot}${entity}`, { method: 'POST', headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${h.token}` }, body: JSON.stringify(body) });
  return r.status;
}

async function openWindow(page: Page): Promise<void> {
  await page.goto(`${h.origin}/e2e/harness/filters.html`);
  await page.waitForFunction(() => 'filtersHarness' in globalThis && 'listsHarnessReady' in globalThis, undefined, { timeout: 150_000 });
  await page.evaluate(
    async ([userId, token]) => {
      const w = globalThis as unknown as FiltersWindow;
      await w.listsHarnessReady;
      await w.listsHarness.signIn(userId!, token!);
      w.filtersHarness.useRealSidebar();
      w.filtersHarness.startWindowSync();
      w.listsHarness.setConfigValue('tableSidebarFiltersMode', 'forceOn');
    },
    [ADMIN, h.token],
  );
}

beforeAll(async () => {
  h = await startHarnessServers('small');
  expect(await post('technician', technicians)).toBe(200);
  // The user's default filter preset of the list shows the technician and state fields.
  const content = { v: 2, filters: [{ key: 'technicianId' }, { key: 'appointmentStateId' }, { key: 'appointmentNumber' }, { key: 'clientId' }] };
  expect(await post('userFilterPreferences', [{ Id: randomUUID(), UserId: ADMIN, ListType: 'appointment', Name: 'Par technicien', Content: JSON.stringify(content), DefaultFilter: true }])).toBe(200);
  const context = await h.browser.newContext();
  await context.addInitScript((r) => {
    (globalThis as unknown as { __VORLANE_SERVICE_ROOTS__: unknown }).__VORLANE_SERVICE_ROOTS__ = r;
  }, h.roots);
  main = await context.newPage();
  await main.setViewportSize({ width: 2000, height: 1400 });
  await openWindow(main);
  second = await context.newPage();
  await second.setViewportSize({ width: 1200, height: 900 });
  await openWindow(second);
}, 300_000);
afterAll(async () => {
  await h?.close();
});

const list = () => main.locator('[data-testid="generic-list-page"][data-endpoint="appointment"]');
const builder = () => list().locator('[data-filter-builder]');
const choices = (store = 'technician') => builder().locator(`[data-filter-choices="${store}"]`);
const options = () => choices().locator('[role="option"]');
const technicianQueries = async () => (await h.requestLog()).filter((e) => e.path === '/api/technician/fetch').map((e) => JSON.parse(e.body) as { Page: number; PageSize: number; Filters: unknown });
const appointmentQueries = async () => (await h.requestLog()).filter((e) => e.path === '/api/appointment/fetch').map((e) => JSON.parse(e.body) as { Filters: { Conditions: unknown[] } });
const shot = async (name: string) => {
  if (SHOTS) await main.screenshot({ path: `${SHOTS}/${name}.png` });
};

describe('the appointments list filtered by technician', () => {
  let chosen: (typeof technicians)[number];
  const appointmentNumber = `RDV-FIX-${Date.now() % 100000}`;

  it('finds a technician beyond the first 200 through the server, loads the next page once at the end of the list, and "Appliquer" lists only their appointments', async () => {
    await main.evaluate(() => (globalThis as unknown as FiltersWindow).listsHarness.openTabById('appointments'));
    await list().locator('td[data-item-id]').first().waitFor({ timeout: 30_000 });
    await h.clearRequestLog();
    await builder().locator('> input').click();
    await builder().locator('[data-filter-step="field"] button', { hasText: /^Technicien/ }).first().click();
    await expect.poll(() => options().count(), { timeout: 15_000 }).toBe(200);
    expect(await technicianQueries()).toEqual([expect.objectContaining({ Page: 1, PageSize: 200 })]);
    const first200 = new Set(await options().allTextContents());
    chosen = technicians.findLast((t) => !first200.has(t.Name))!;
    expect(chosen).toBeDefined();
    expect(await post('appointment', [{ Id: randomUUID(), TechnicianId: chosen.Id, AppointmentNumber: appointmentNumber, StartDatetime: '2026-01-31T09:00:00' }])).toBe(200);
    await shot('filter-technicians-first-page');

    await h.clearRequestLog();
    await choices().locator('input[type="text"]').fill(chosen.Name);
    await expect.poll(async () => (await technicianQueries()).some((q) => JSON.stringify(q.Filters).includes(chosen.Name)), { timeout: 15_000 }).toBe(true);
    await expect.poll(() => options().allTextContents()).toEqual([chosen.Name]);
    await options().first().click();
    await shot('filter-technician-searched');
    await choices().locator('input[type="text"]').fill('');
    await expect.poll(() => options().count(), { timeout: 15_000 }).toBe(200);
    // To the end of the list: one more page, of the same size.
    await h.clearRequestLog();
    const listbox = choices().locator('[role="listbox"]');
    await listbox.evaluate((el) => el.scrollTo(0, el.scrollHeight));
    await expect.poll(() => options().count(), { timeout: 15_000 }).toBeGreaterThan(200);
    await listbox.evaluate((el) => el.scrollTo(0, el.scrollHeight));
    await main.waitForTimeout(500);
    const pages = (await technicianQueries()).map((q) => [q.Page, q.PageSize]);
    expect(pages).toEqual([[2, 200]]);

    await choices().locator('button', { hasText: 'Appliquer' }).click();

    await expect.poll(() => builder().locator('[data-filter-chip="technicianId"] [data-filter-chip-value]').textContent()).toBe(chosen.Name);
    await expect.poll(async () => JSON.stringify((await appointmentQueries()).at(-1)?.Filters ?? {})).toContain(chosen.Id);
    await expect.poll(() => list().locator('tbody tr:has(td[data-item-id])').count(), { timeout: 15_000 }).toBe(1);
    expect(await list().locator('tbody').textContent()).toContain(appointmentNumber);
    await shot('filter-technician-applied');
  });

  it('the chip of a record missing from the cache shows its label once it arrives, and a rename saved in a second window reaches it', async () => {
    const chip = builder().locator('[data-filter-chip="technicianId"] [data-filter-chip-value]');
    await h.clearRequestLog();
    await main.evaluate(() => (globalThis as unknown as FiltersWindow).listsHarness.getStoreByName('technician')!.reset());
    // Asked for through the label batcher, then drawn: never the id, never empty.
    await expect.poll(async () => (await technicianQueries()).some((q) => JSON.stringify(q.Filters).includes(chosen.Id)), { timeout: 15_000 }).toBe(true);
    await expect.poll(() => chip.textContent()).toBe(chosen.Name);

    const renamed = `${chosen.Name} (renommé)`;
    const saved = await second.evaluate(
      async ([id, name]) => {
        const store = (globalThis as unknown as FiltersWindow).listsHarness.getStoreByName('technician')!;
        // The record first, as a sheet would have it, then the change and its save.
        await (store as unknown as { getAll(size: number, page: number, filter: unknown): Promise<unknown> }).getAll(1, 1, { Operator: 'AND', Conditions: [{ Rule: { Id: id } }] });
        store.updateItemLocally(id!, { Name: name });
        return JSON.stringify(await store.save(id!));
      },
      [chosen.Id, renamed],
    );
    expect(saved).not.toContain('error');
    await expect.poll(() => chip.textContent(), { timeout: 15_000 }).toBe(renamed);
    await shot('filter-chip-renamed');
  });
});

describe('a client name', () => {
  // A company, a person with only last and first names, and a client with neither.
  const people = [
    { reference: 'CFIX1', legal: { Name: 'SARL Fixture Chauffage' }, physical: { LastName: 'Ignoré', FirstName: 'Pas' }, shown: 'SARL Fixture Chauffage' },
    { reference: 'CFIX2', legal: null, physical: { LastName: 'Fixturenom', FirstName: 'Jeanne' }, shown: 'Fixturenom Jeanne' },
    { reference: 'CFIX3', legal: null, physical: null, shown: '—' },
  ];

  it('is the same in the clients list cell, the appointment list client column and the client select of a filter', async () => {
    const appointments: string[] = [];
    for (const p of people) {
      const legalId = p.legal ? randomUUID() : null;
      const physicalId = p.physical ? randomUUID() : null;
      if (p.legal) expect(await post('legalEntity', [{ Id: legalId, ...p.legal }])).toBe(200);
      if (p.physical) expect(await post('physicalEntity', [{ Id: physicalId, ...p.physical }])).toBe(200);
      const clientId = randomUUID();
      const siteClientId = randomUUID();
      expect(await post('client', [{ Id: clientId, Reference: p.reference, LegalEntityId: legalId, PhysicalEntityId: physicalId }])).toBe(200);
      expect(await post('siteClient', [{ Id: siteClientId, ClientId: clientId }])).toBe(200);
      appointments.push(`RDV-${p.reference}`);
      expect(await post('appointment', [{ Id: randomUUID(), SiteClientId: siteClientId, AppointmentNumber: `RDV-${p.reference}`, StartDatetime: '2026-01-31T10:00:00' }])).toBe(200);
    }
    const table: Record<string, Record<string, string>> = {};
    for (const p of people) table[p.reference] = {};

    // The clients list, narrowed to the three by their reference.
    await main.evaluate(() => (globalThis as unknown as FiltersWindow).listsHarness.openTabById('clients'));
    const clients = main.locator('[data-testid="generic-list-page"][data-endpoint="client"]');
    await clients.locator('td[data-item-id]').first().waitFor({ timeout: 30_000 });
    await clients.locator('[data-filter-sidebar] [data-filter-editor="reference"] input').fill('CFIX');
    await expect.poll(() => clients.locator('tbody tr:has(td[data-item-id])').count(), { timeout: 15_000 }).toBe(3);
    for (const row of await clients.locator('tbody tr:has(td[data-item-id])').all()) {
      const reference = (await row.locator('td[data-field="Reference"]').textContent())!.trim();
      await expect.poll(async () => (await row.locator('td[data-field="DisplayName"]').textContent())!.trim()).not.toBe('');
      table[reference]!.clientsCell = (await row.locator('td[data-field="DisplayName"]').textContent())!.trim();
    }
    await shot('client-names-clients-list');

    // The appointments list, narrowed to their appointments.
    await main.evaluate(() => (globalThis as unknown as FiltersWindow).listsHarness.openTabById('appointments'));
    await list().locator('[data-filter-sidebar]').waitFor();
    await builder().locator('button[title="Effacer tous les filtres"]').click();
    await list().locator('[data-filter-sidebar] [data-filter-editor="appointmentNumber"] input').fill('RDV-CFIX');
    await expect.poll(() => list().locator('tbody tr:has(td[data-item-id])').count(), { timeout: 15_000 }).toBe(3);
    for (const row of await list().locator('tbody tr:has(td[data-item-id])').all()) {
      const number = (await row.locator('td[data-field="AppointmentNumber"]').textContent())!.trim();
      const cell = row.locator('td[data-field="SiteClientDisplayName"]');
      await expect.poll(async () => (await cell.locator('[data-entity-label="loading"], .skeleton').count())).toBe(0);
      table[number.replace('RDV-', '')]!.appointmentColumn = (await cell.textContent())!.trim();
    }
    await shot('client-names-appointments-list');

    // The client select of the appointments' filters, searched by reference.
    await builder().locator('> input').click();
    await builder().locator('[data-filter-step="field"] button', { hasText: /^Client/ }).first().click();
    await choices('siteClient').locator('input[type="text"]').fill('CFIX');
    await expect.poll(() => choices('siteClient').locator('[role="option"]').count(), { timeout: 15_000 }).toBe(3);
    const shown = await choices('siteClient').locator('[role="option"]').allTextContents();
    await shot('client-names-filter-select');
    await main.keyboard.press('Escape');

    const expected: Record<string, Record<string, string>> = {};
    for (const p of people) expected[p.reference] = { clientsCell: p.shown, appointmentColumn: p.shown };
    expect(table).toEqual(expected);
    expect([...shown].sort()).toEqual(people.map((p) => p.shown).sort());
  });
});

describe('the filter side panel', () => {
  it('its selects open, search and choose with the keyboard alone', async () => {
    const editor = list().locator('[data-filter-sidebar] [data-filter-editor="appointmentStateId"]');
    const field = editor.locator('[data-combobox]');
    await field.focus();
    await main.keyboard.press('ArrowDown');
    const panel = main.locator('[data-combobox-list]');
    await panel.waitFor();
    await shot('sidebar-select-open');
    await expect.poll(() => panel.locator('[role="option"]').count(), { timeout: 15_000 }).toBeGreaterThan(1);
    const wanted = (await panel.locator('[role="option"]').nth(1).textContent())!.trim();
    await main.keyboard.type(wanted.slice(0, 4));
    await expect.poll(async () => (await panel.locator('[role="option"]').allTextContents()).every((t) => t.toLowerCase().includes(wanted.slice(0, 4).toLowerCase()))).toBe(true);
    await h.clearRequestLog();
    await main.keyboard.press('ArrowDown');
    const highlighted = (await panel.locator('[role="option"][data-highlighted]').textContent())!.trim();
    await main.keyboard.press('Enter');
    // The chosen option shows its tick.
    await expect.poll(() => panel.locator('[role="option"][aria-selected="true"] [data-checked]').count()).toBe(1);
    await shot('sidebar-select-keyboard');
    await main.keyboard.press('Escape');
    await expect.poll(() => panel.count()).toBe(0);
    await expect.poll(() => builder().locator('[data-filter-chip="appointmentStateId"] [data-filter-chip-value]').textContent(), { timeout: 15_000 }).toBe(highlighted);
    await expect.poll(async () => (await appointmentQueries()).at(-1)?.Filters.Conditions.length ?? 0).toBeGreaterThan(1);
    // Focus is back on the field.
    expect(await field.evaluate((el) => el === document.activeElement)).toBe(true);
  });
});
