// The clients list's filters in Chromium against the devserver: the toolbar's builder and the
// side panel both send the list back to page 1 with the filter's condition, and Escape in the
// builder clears them.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { type Harness, startHarness } from './devserverPage';

const ADMIN = '0b5e3f1a-6c1d-4e2a-9f00-000000000001';

interface FiltersWindow {
  listsHarness: {
    signIn(userId: string, token: string): Promise<void>;
    openTabById(id: string): boolean;
    setConfigValue(key: string, value: unknown): void;
  };
  listsHarnessReady: Promise<unknown>;
  filtersHarness: { useRealSidebar(): void };
}

let h: Harness;
beforeAll(async () => {
  h = await startHarness('small');
  await h.page.setViewportSize({ width: 2000, height: 1400 });
  await h.page.goto(new URL('/e2e/harness/filters.html', h.page.url()).href);
  await h.page.waitForFunction(() => 'filtersHarness' in globalThis && 'listsHarnessReady' in globalThis, undefined, { timeout: 150_000 });
  await h.page.evaluate(
    async ([userId, token]) => {
      const w = globalThis as unknown as FiltersWindow;
      await w.listsHarnessReady;
      await w.listsHarness.signIn(userId!, token!);
      w.filtersHarness.useRealSidebar();
      w.listsHarness.setConfigValue('tableSidebarFiltersMode', 'forceOn');
    },
    [ADMIN, h.token],
  );
}, 180_000);
afterAll(async () => {
  await h?.close();
});

const bodies = async () =>
  (await h.requestLog()).filter((e) => e.path === '/api/client/fetch').map((e) => JSON.parse(e.body) as { Page: number; Filters: { Conditions: unknown[] } });
const list = () => h.page.locator('[data-testid="generic-list-page"][data-endpoint="client"]');

describe('the clients list filters', () => {
  it('reloads page 1 with a condition when the side panel sets a text, and with none when the builder clears it on Escape', async () => {
    await h.page.evaluate(() => (globalThis as unknown as FiltersWindow).listsHarness.openTabById('clients'));
    await list().locator('td[data-item-id]').first().waitFor();
    const editor = list().locator('[data-filter-sidebar] [data-filter-editor] input:not([type=checkbox])').first();
    await editor.waitFor();

    await h.clearRequestLog();
    await editor.fill('C00');
    await expect.poll(async () => (await bodies()).at(-1)?.Filters.Conditions.length ?? 0).toBeGreaterThan(0);
    expect((await bodies()).at(-1)!.Page).toBe(1);
    await expect.poll(() => list().locator('[data-filter-chip]').count()).toBe(1);

    await h.clearRequestLog();
    await list().locator('[data-filter-builder] > input').press('Escape');
    await expect.poll(async () => (await bodies()).at(-1)?.Filters.Conditions.length).toBe(0);
    expect((await bodies()).at(-1)!.Page).toBe(1);
    await expect.poll(() => list().locator('[data-filter-chip]').count()).toBe(0);
  });

  it('applies "Non renseigné" on a date field from the builder without a value step, reloading page 1 with its condition', async () => {
    await h.clearRequestLog();
    const builder = list().locator('[data-filter-builder]');
    await builder.locator('> input').click();
    await builder.locator('[data-filter-step="field"] button:not([disabled])', { hasText: 'date' }).first().click();
    await builder.locator('[data-filter-step="operator"] button', { hasText: 'Non renseigné' }).click();
    await expect.poll(async () => (await bodies()).at(-1)?.Filters.Conditions.length ?? 0).toBeGreaterThan(0);
    expect((await bodies()).at(-1)!.Page).toBe(1);
    // The first date field of the list, asked to be empty.
    const [condition] = (await bodies()).at(-1)!.Filters.Conditions as { Rule: Record<string, unknown> }[];
    expect(Object.values(condition!.Rule)).toEqual(['null']);
    expect(await builder.locator('[data-filter-chip] [data-filter-chip-value]').allTextContents()).toEqual(['Non renseigné']);
    await expect.poll(() => builder.locator('[data-filter-dropdown]').count()).toBe(0);
  });
});
