// The table configuration modal in Debian's Chromium on the views harness: the built-in
// presets, the one favourite, an undone deletion, "Appliquer" saving both preference stores
// before applying, "Annuler" reverting both, a filter preset whose content does not read left
// alone, a column dragged one place down and a selection of two dragged to the top.
import type { Page } from 'playwright-core';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { type KitServer, startKitServer } from './kitPage';
import { pagesFromVite } from './support/pages';
import { keptReusedPage, type ReusedPage } from './support/reusedPage';

interface Sent {
  method: string;
  path: string;
  body: unknown;
}
interface ViewsHarness {
  applied: { columns: { key: string; sortDirection?: string }[]; viewId: string }[];
  appliedFilters: { keys: string[]; presetId: string }[];
  closed: number;
  record(store: string, id: string): Record<string, unknown> & { deleted: boolean; dirty: boolean };
}

const id = (n: number) => `00000000-0000-4000-8000-${String(n).padStart(12, '0')}`;
const BAD_FILTER = '{"v":2,"filters":[{"key":"Reference","operator":"Bogus","value":"x"}]}';

let server: KitServer;
// Each test's harness is a new document on empty storage in the page the test before used.
let pages: ReusedPage;
beforeAll(async () => {
  server = await startKitServer();
  // The page the worker's last file of these options left (./support/reusedPage.ts).
  pages = await keptReusedPage({ locale: 'fr-FR', viewport: { width: 1600, height: 900 } });
  // Vite's dev server transforms every module on the first load: once, before the tests. The
  // run's built pages need no such load.
  if (!pagesFromVite()) return;
  const warm = await openHarness(240_000);
  await warm.close();
}, 300_000);
afterEach(async () => {
  await pages.release();
});
afterAll(async () => {
  await pages?.close();
  await server?.close();
});

async function openHarness(timeout = 30_000): Promise<{ page: Page; sent: Sent[]; close(): Promise<void> }> {
  const context = await pages.context();
  const sent: Sent[] = [];
  // Routed on the context: the page comes only with its document.
  await context.route('**/fake-api/**', async (route) => {
    const request = route.request();
    const path = new URL(request.url()).pathname.replace(/^\/fake-api\//, '');
    const text = request.postData();
    const body = text ? (JSON.parse(text) as unknown) : undefined;
    sent.push({ method: request.method(), path, body });
    const models = Array.isArray(body) ? (body as { Id?: string }[]) : [];
    const answer =
      request.method() === 'PATCH'
        ? { SyncedModels: models.map((m) => ({ Id: m.Id })), SkippedModels: [], IsSuccess: true }
        : request.method() === 'POST'
          ? { CreatedModels: body, SkippedModels: [], IsSuccess: true }
          : { Data: models.map((m) => ({ Id: m.Id ?? m, IsSuccess: true })), IsSuccess: true };
    await route.fulfill({ status: 200, contentType: 'application/json', body: JSON.stringify(answer) });
  });
  const { page, errors } = await pages.open(`${server.origin}/e2e/harness/views.html`, { timeout });
  await page.waitForFunction(() => 'viewsHarnessReady' in window, undefined, { timeout });
  await page.evaluate(() => (window as unknown as { viewsHarnessReady: Promise<void> }).viewsHarnessReady);
  await page.locator('[data-testid=table-config-modal]').waitFor({ timeout });
  if (errors.length > 0) throw new Error(errors.join('\n'));
  return { page, sent, close: () => pages.release() };
}

const tab = (name: 'views' | 'filters') => `[data-tab="${name}"]`;
const row = (name: 'views' | 'filters', presetId: string) => `${tab(name)} [data-preset-id="${presetId}"]`;
const footer = (page: Page, text: string) => page.locator('[role=dialog] > div:last-child button', { hasText: text });
const presetNames = (page: Page, name: 'views' | 'filters') => page.locator(`${tab(name)} [data-testid=preset-list] li > span:first-child`).allTextContents();
const activeKeys = (page: Page) =>
  page.locator(`${tab('views')} [data-dnd-list=active] [data-item-key]`).evaluateAll((els) => els.map((e) => e.getAttribute('data-item-key')));
const record = (page: Page, store: string, recordId: string) =>
  page.evaluate(([s, r]) => (window as unknown as { viewsHarness: ViewsHarness }).viewsHarness.record(s!, r!), [store, recordId]);
const harness = (page: Page) => page.evaluate(() => JSON.parse(JSON.stringify((window as unknown as { viewsHarness: ViewsHarness }).viewsHarness)) as ViewsHarness);

describe('table configuration modal', () => {
  it('shows the built-in view and filter preset by their names, and keeps one favourite', async () => {
    const { page, close } = await openHarness();
    try {
      expect(await presetNames(page, 'views')).toEqual(['Vue par defaut', 'Vue A', 'Vue B']);
      await page.locator('[role=tab]', { hasText: 'Filtres' }).click();
      expect(await presetNames(page, 'filters')).toEqual(['Filtre par defaut', 'Filtre A', 'Filtre cassé']);
      await page.locator('[role=tab]', { hasText: 'Vues' }).click();
      await page.locator(`${row('views', id(2))} button[title="Definir comme favori"]`).click();
      expect([(await record(page, 'userListPreferences', id(1))).IsDefault, (await record(page, 'userListPreferences', id(2))).IsDefault]).toEqual([false, true]);
      await expect.poll(() => page.locator(`${tab('views')} button[title="Retirer des favoris"]`).count()).toBe(1);
    } finally {
      await close();
    }
  });

  it('undoes a deletion, and "Annuler" reverts the changes of both stores', async () => {
    const { page, sent, close } = await openHarness();
    try {
      await page.locator(row('views', id(1))).click();
      await page.locator(`${tab('views')} [data-testid=preset-detail] input[aria-label="Nom"]`).fill('Vue renommée');
      await page.locator(`${row('views', id(2))} button[title="Supprimer"]`).click();
      await expect.poll(() => page.locator(`${row('views', id(2))} .line-through`).textContent()).toBe('Vue B');
      await page.locator(`${row('views', id(2))} button[title="Annuler la suppression"]`).click();
      expect((await record(page, 'userListPreferences', id(2))).deleted).toBe(false);
      await page.locator(`${row('views', id(2))} button[title="Supprimer"]`).click();
      await page.locator('[role=tab]', { hasText: 'Filtres' }).click();
      await page.locator(row('filters', id(11))).click();
      await page.locator(`${tab('filters')} [data-testid=preset-detail] input[aria-label="Nom"]`).fill('Filtre renommé');
      await footer(page, 'Annuler').click();
      await page.locator('[data-testid=table-config-modal]').waitFor({ state: 'detached' });
      const [viewA, viewB, filterA] = [await record(page, 'userListPreferences', id(1)), await record(page, 'userListPreferences', id(2)), await record(page, 'userFilterPreferences', id(11))];
      expect([viewA.Name, viewA.dirty, viewB.deleted, filterA.Name, filterA.dirty]).toEqual(['Vue A', false, false, 'Filtre A', false]);
      expect(sent).toEqual([]);
      expect((await harness(page)).closed).toBe(1);
    } finally {
      await close();
    }
  });

  it('"Appliquer" saves views and filter presets, then applies; a preset that did not read is not written', async () => {
    const { page, sent, close } = await openHarness();
    try {
      await page.locator('[role=tab]', { hasText: 'Filtres' }).click();
      await page.locator(row('filters', id(12))).click();
      await page.locator(row('filters', id(11))).click();
      await page.locator(`${tab('filters')} [data-testid=preset-detail] input[aria-label="Nom"]`).fill('Filtre renommé');
      await page.locator('[role=tab]', { hasText: 'Vues' }).click();
      await page.locator(row('views', id(2))).click();
      await page.locator(`${tab('views')} [data-item-key="Email"] button[title="Retirer"]`).click();
      await footer(page, 'Appliquer').click();
      await expect.poll(async () => (await harness(page)).applied.length).toBe(1);
      const applied = (await harness(page)).applied[0]!;
      expect([applied.viewId, applied.columns.map((c) => c.key)]).toEqual([id(2), ['Reference', 'Name']]);
      const patches = sent.filter((s) => s.method === 'PATCH');
      expect(patches.map((p) => p.path.toLowerCase()).sort()).toEqual(['userfilterpreferences', 'userlistpreferences']);
      expect(JSON.stringify(patches)).not.toContain(id(12));
      expect((await record(page, 'userFilterPreferences', id(12))).Content).toBe(BAD_FILTER);
      expect([(await record(page, 'userFilterPreferences', id(11))).dirty, (await record(page, 'userListPreferences', id(2))).dirty]).toEqual([false, false]);
      await expect(page.locator('[data-testid=table-config-modal]').count()).resolves.toBe(1);
    } finally {
      await close();
    }
  });

  it('drags one active column one place down', async () => {
    const { page, close } = await openHarness();
    try {
      await page.locator(row('views', id(2))).click();
      expect(await activeKeys(page)).toEqual(['Reference', 'Email', 'Name']);
      const from = (await page.locator(`${tab('views')} [data-item-key="Reference"]`).boundingBox())!;
      const over = (await page.locator(`${tab('views')} [data-item-key="Email"]`).boundingBox())!;
      await page.mouse.move(from.x + 30, from.y + from.height / 2);
      await page.mouse.down();
      await page.mouse.move(from.x + 30, from.y + from.height / 2 + 6, { steps: 3 });
      await page.mouse.move(over.x + 30, over.y + over.height * 0.8, { steps: 8 });
      await page.mouse.up();
      await expect.poll(() => activeKeys(page)).toEqual(['Email', 'Reference', 'Name']);
    } finally {
      await close();
    }
  });

  it('drags a selection of two columns to the top in their order', async () => {
    const { page, close } = await openHarness();
    try {
      await page.locator(row('views', id(2))).click();
      await page.locator(`${tab('views')} [data-item-key="Email"] span.truncate`).click();
      await page.locator(`${tab('views')} [data-item-key="Name"] span.truncate`).click({ modifiers: ['Shift'] });
      const from = (await page.locator(`${tab('views')} [data-item-key="Name"]`).boundingBox())!;
      const top = (await page.locator(`${tab('views')} [data-item-key="Reference"]`).boundingBox())!;
      await page.mouse.move(from.x + 30, from.y + from.height / 2);
      await page.mouse.down();
      await page.mouse.move(from.x + 30, from.y + from.height / 2 - 6, { steps: 3 });
      await page.mouse.move(top.x + 30, top.y + 2, { steps: 8 });
      await expect.poll(() => page.locator('[data-testid=dnd-overlay-count]').textContent()).toBe('2');
      await page.mouse.up();
      await expect.poll(() => activeKeys(page)).toEqual(['Email', 'Name', 'Reference']);
    } finally {
      await close();
    }
  });
});
