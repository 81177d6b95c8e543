// The generic table in Debian's Chromium on its harness (10,000 cached depots): the virtual
// window, row order, stripes and flashes, selection with the mouse and the keys, copying,
// and the scroll kept across tab changes.
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { type TableGlobals, type TablePage, openTablePage } from './genericTablePage';
import { type KitServer, startKitServer } from './kitPage';

let server: KitServer;
beforeAll(async () => {
  server = await startKitServer();
});
afterAll(async () => {
  await server?.close();
});

const grid = (page: Page) => page.locator('[data-table-grid]');
const cell = (page: Page, id: string, field: string) => page.locator(`td[data-item-id="${id}"][data-field="${field}"]`);
const harness = <T>(page: Page, fn: (h: TableGlobals['genericTableHarness']) => T) =>
  page.evaluate(`(${fn.toString()})(window.genericTableHarness)`) as Promise<T>;

describe('virtual window', () => {
  let t: TablePage;
  beforeAll(async () => {
    t = await openTablePage(server);
  });
  afterAll(async () => {
    expect(t.errors).toEqual([]);
    await t.close();
  });

  it('the DOM holds at most the visible rows plus 12 above and 12 below, wherever the grid is scrolled', async () => {
    const { page } = t;
    const height = await grid(page).evaluate((el) => el.clientHeight);
    const visible = Math.ceil(height / 36) + 1;
    for (const fraction of [0, 0.001, 0.25, 0.5, 0.999, 1]) {
      await grid(page).evaluate((el, f) => {
        el.scrollTop = f * (el.scrollHeight - el.clientHeight);
      }, fraction);
      await page.waitForTimeout(80);
      const state = await grid(page).evaluate((el) => ({
        rows: el.querySelectorAll('tbody tr[data-index]').length,
        first: Number(el.querySelector('tbody tr[data-index]')?.getAttribute('data-index')),
        top: el.scrollTop,
      }));
      expect(state.rows).toBeGreaterThan(0);
      expect(state.rows).toBeLessThanOrEqual(visible + 24);
      // The rows rendered are those around the scroll position.
      expect(Math.abs(state.first - Math.max(0, Math.floor(state.top / 36) - 12))).toBeLessThanOrEqual(2);
    }
    expect(await grid(page).evaluate((el) => el.scrollHeight)).toBeGreaterThanOrEqual(10_000 * 36);
  });
});

describe('rows and cells', () => {
  let t: TablePage;
  beforeAll(async () => {
    t = await openTablePage(server);
  });
  afterAll(async () => {
    expect(t.errors).toEqual([]);
    await t.close();
  });

  it('cells carry their row, column, record and field; an edit shows in its cell, marked modified', async () => {
    const { page } = t;
    const target = cell(page, 'd2', 'Name');
    expect(await target.evaluate((el) => ({ row: el.getAttribute('data-row-index'), column: el.getAttribute('data-column-index'), text: el.textContent }))).toEqual({
      row: '2',
      column: '1',
      text: 'Dépôt 2',
    });
    await harness(page, (h) => h.edit('d2', { Name: 'Dépôt renommé' }));
    await expect.poll(() => target.textContent()).toBe('Dépôt renommé');
    expect(await target.getAttribute('data-modified')).toBe('true');
    expect(await cell(page, 'd2', 'City').getAttribute('data-modified')).toBeNull();
  });

  it('a created row shows first, every cell of it marked modified', async () => {
    const { page } = t;
    const id = await harness(page, (h) => h.create());
    await expect.poll(() => page.locator('tbody tr[data-index="0"] td').first().getAttribute('data-item-id')).toBe(id);
    const marks = await page.locator(`td[data-item-id="${id}"]`).evaluateAll((cells) => cells.map((c) => c.getAttribute('data-modified')));
    expect(marks.every((m) => m === 'true')).toBe(true);
  });
});
