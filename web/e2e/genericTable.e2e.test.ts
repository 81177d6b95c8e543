// The generic table in Debian's Chromium on its harness (10,000 cached depots): the virtual
// window, row order, stripes and flashes, selection with the mouse and the keys, copying,
// and the scroll kept across tab changes.
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { TABLE_CONTEXT, type TableGlobals, type TablePage, openTablePage } from './genericTablePage';
import { type KitServer, startKitServer } from './kitPage';
import { type ReusedPage, reusedPage } from './support/reusedPage';

let server: KitServer;
// Each block's harness is a new document on empty storage in the page the block before used,
// its viewport, pointer and listeners as a new page has them.
let pages: ReusedPage;
beforeAll(async () => {
  server = await startKitServer();
  pages = reusedPage(server.browser, TABLE_CONTEXT);
  // A first page makes the dev server transform the modules (slow on a loaded machine).
  await (await openTablePage(pages, server)).close();
}, 180_000);
afterAll(async () => {
  await pages?.close();
  await server?.close();
});

/** A harness page opened for the tests of a block (and checked for page errors after them). */
function pageFor(query = ''): TablePage {
  const holder = {} as { current: TablePage };
  beforeAll(async () => {
    holder.current = await openTablePage(pages, server, query);
  });
  afterAll(async () => {
    const { errors } = holder.current;
    await holder.current.close();
    expect(errors).toEqual([]);
  });
  return new Proxy({} as TablePage, { get: (_target, name) => holder.current[name as keyof TablePage] });
}

const grid = (page: Page) => page.locator('[data-table-grid]');
const cell = (page: Page, id: string, field: string) => page.locator(`td[data-item-id="${id}"][data-field="${field}"]`);
const harness = <T>(page: Page, fn: (h: TableGlobals['genericTableHarness']) => T) =>
  page.evaluate(`(${fn.toString()})(window.genericTableHarness)`) as Promise<T>;

describe('virtual window', () => {
  const t = pageFor();

  it('the DOM holds at most the visible rows plus 12 above and 12 below, wherever the grid is scrolled', async () => {
    const { page } = t;
    const height = await grid(page).evaluate((el) => el.clientHeight);
    const visible = Math.ceil(height / 36) + 1;
    for (const fraction of [0, 0.001, 0.25, 0.5, 0.999, 1]) {
      await grid(page).evaluate((el, f) => {
        el.scrollTop = f * (el.scrollHeight - el.clientHeight);
      }, fraction);
      const read = () =>
        grid(page).evaluate((el) => ({
          rows: el.querySelectorAll('tbody tr[data-index]').length,
          first: Number(el.querySelector('tbody tr[data-index]')?.getAttribute('data-index')),
          top: el.scrollTop,
        }));
      // The rows rendered come to be those around the scroll position, once the scroll is handled.
      const off = (state: Awaited<ReturnType<typeof read>>) => Math.abs(state.first - Math.max(0, Math.floor(state.top / 36) - 12));
      await expect.poll(async () => off(await read())).toBeLessThanOrEqual(2);
      const state = await read();
      expect(state.rows).toBeGreaterThan(0);
      expect(state.rows).toBeLessThanOrEqual(visible + 24);
      expect(off(state)).toBeLessThanOrEqual(2);
    }
    expect(await grid(page).evaluate((el) => el.scrollHeight)).toBeGreaterThanOrEqual(10_000 * 36);
  });
});

describe('a grid narrower than its columns', () => {
  const t = pageFor();

  it('rows and the header draw the columns in view and a margin, the others under one empty cell each side; scrolling sideways draws them', async () => {
    const { page } = t;
    await page.setViewportSize({ width: 420, height: 800 });
    const row = (id: string) =>
      page.locator(`tbody tr:has(td[data-item-id="${id}"])`).evaluate((tr) => ({
        fields: [...tr.querySelectorAll('td[data-field]')].map((td) => td.getAttribute('data-field')),
        gaps: [...tr.querySelectorAll('td.generic-table-gap')].map((td) => (td as HTMLTableCellElement).colSpan),
        width: Math.round(tr.getBoundingClientRect().width),
      }));
    // The header draws what the rows draw, each header at its column, with its number for
    // assistive technology; the table tells the count.
    const header = () =>
      page.locator('thead tr').evaluate((tr) => ({
        fields: [...tr.querySelectorAll('th[data-column-key]')].map((th) => th.getAttribute('data-column-key')),
        gaps: [...tr.querySelectorAll('th.generic-table-gap')].map((th) => (th as HTMLTableCellElement).colSpan),
        numbers: [...tr.querySelectorAll('th[data-column-key]')].map((th) => Number(th.getAttribute('aria-colindex'))),
        count: tr.closest('table')!.getAttribute('aria-colcount'),
      }));
    const columnKeys = ['Code', 'Name', 'City', 'Inventory', 'InventoryDate', 'Locked'];
    const expectHeaderOver = async (drawn: Awaited<ReturnType<typeof row>>) => {
      const numbers = drawn.fields.map((f) => columnKeys.indexOf(f!) + 1);
      expect(await header()).toEqual({ fields: drawn.fields, gaps: drawn.gaps, numbers, count: '6' });
      const left = await page.locator(`td[data-item-id="d1"][data-field="${drawn.fields[0]}"]`).evaluate((el) => el.getBoundingClientRect().left);
      expect(await page.locator(`th[data-column-key="${drawn.fields[0]}"]`).evaluate((el) => el.getBoundingClientRect().left)).toBe(left);
    };
    const tableWidth = await page.locator('table').evaluate((el) => Math.round(el.getBoundingClientRect().width));
    await expect.poll(async () => (await row('d1')).fields.includes('Locked')).toBe(false);
    const start = await row('d1');
    expect(start.fields[0]).toBe('Code');
    expect(start.gaps).toEqual([6 - start.fields.length]);
    expect(start.width).toBe(tableWidth);
    await expectHeaderOver(start);

    await grid(page).evaluate((el) => {
      el.scrollLeft = el.scrollWidth;
    });
    await expect.poll(async () => (await row('d1')).fields.at(-1)).toBe('Locked');
    const end = await row('d1');
    expect(end.fields).not.toContain('Code');
    expect(end.gaps).toEqual([6 - end.fields.length]);
    expect(end.width).toBe(tableWidth);
    await expectHeaderOver(end);
    await page.setViewportSize({ width: 1200, height: 800 });
    await expect.poll(async () => (await row('d1')).fields.length).toBe(6);
  });

  it('moving the edit down from a column scrolled out of the drawn ones brings that column back into view', async () => {
    const { page } = t;
    await page.setViewportSize({ width: 300, height: 800 });
    await grid(page).evaluate((el) => {
      el.scrollLeft = 0;
    });
    await page.keyboard.press('Tab');
    await cell(page, 'd1', 'Code').click();
    await page.locator('[data-table-banner] input').first().fill('DEP-X');
    await grid(page).evaluate((el) => {
      el.scrollLeft = el.scrollWidth;
    });
    await expect.poll(() => cell(page, 'd1', 'Code').count()).toBe(0);
    await page.locator('[data-table-banner] input').first().press('Enter');
    await expect.poll(() => cell(page, 'd2', 'Code').getAttribute('class')).toContain('cell-selected');
    const box = await cell(page, 'd2', 'Code').boundingBox();
    const view = await grid(page).boundingBox();
    expect(box!.x).toBeGreaterThanOrEqual(view!.x - 1);
    expect(box!.x + box!.width).toBeLessThanOrEqual(view!.x + view!.width + 1);
    await page.keyboard.press('Escape');
    await page.keyboard.press('Tab');
    await page.setViewportSize({ width: 1200, height: 800 });
  });
});

describe('rows and cells', () => {
  const t = pageFor();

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

describe('stripes and flashes', () => {
  const t = pageFor();

  const bands = (page: Page, id: string, field: string) => cell(page, id, field).evaluate((el) => (el as HTMLElement).style.backgroundImage);

  it('modified cells get a dashed outline around their block, each cell only on its outer edges', async () => {
    const { page } = t;
    await harness(page, (h) => {
      h.edit('d5', { Name: 'A', City: 'B' });
      h.edit('d6', { Name: 'C' });
    });
    await expect.poll(() => bands(page, 'd5', 'Name')).toContain('var(--color-primary)');
    // d5.Name borders d5.City on its right and d6.Name below: top and left only.
    expect((await bands(page, 'd5', 'Name')).match(/gradient/g)).toHaveLength(2);
    expect((await bands(page, 'd6', 'Name')).match(/gradient/g)).toHaveLength(3);
    expect(await bands(page, 'd6', 'City')).toBe('');
  });

  it('a cell another user changed flashes for about half a second and keeps its modified stripe', async () => {
    const { page } = t;
    await harness(page, (h) => h.edit('d8', { Name: 'Local' }));
    await expect.poll(() => bands(page, 'd8', 'Name')).toContain('var(--color-primary)');
    const started = Date.now();
    await harness(page, (h) => h.flash('d8', ['Name']));
    await expect.poll(() => bands(page, 'd8', 'Name'), { interval: 20 }).toContain('var(--color-info)');
    await expect.poll(() => cell(page, 'd8', 'Name').getAttribute('data-ws-flash'), { interval: 20, timeout: 3000 }).toBeNull();
    const took = Date.now() - started;
    expect(took).toBeGreaterThanOrEqual(450);
    expect(took).toBeLessThan(2000);
    await expect.poll(() => bands(page, 'd8', 'Name')).toContain('var(--color-primary)');
    expect(await cell(page, 'd8', 'Name').getAttribute('data-modified')).toBe('true');
  });
});

describe('selection and keys', () => {
  const t = pageFor('?columns=3');

  const mode = (page: Page) => page.locator('tbody[data-mode]').getAttribute('data-mode');
  const selectedRows = (page: Page) => page.locator('tbody tr.row-selected td[data-column-index="0"]').evaluateAll((c) => c.map((e) => e.getAttribute('data-item-id')));
  const selectedCells = (page: Page) =>
    page.locator('tbody td.cell-selected').evaluateAll((c) => c.map((e) => `${e.getAttribute('data-item-id')}.${e.getAttribute('data-field')}`));

  it('in row mode Shift+click adds the range to the rows selected before', async () => {
    const { page } = t;
    await cell(page, 'd1', 'Name').click();
    await cell(page, 'd4', 'Name').click({ modifiers: ['Control'] });
    await cell(page, 'd6', 'Name').click({ modifiers: ['Shift'] });
    expect(await selectedRows(page)).toEqual(['d1', 'd4', 'd5', 'd6']);
    expect(await page.locator('[data-selection-outline]').count()).toBe(2);
  });

  it('copying two rows of three columns gives three lines of three fields', async () => {
    const { page } = t;
    await cell(page, 'd2', 'Code').click();
    await cell(page, 'd3', 'Code').click({ modifiers: ['Control'] });
    await page.keyboard.press('Control+c');
    const copied = await harness(page, (h) => h.log.copies.at(-1));
    expect(copied!.split('\n')).toEqual(['Code\tNom\tVille', 'DEP-000002\tDépôt 2\tParis', 'DEP-000003\tDépôt 3\tLille']);
  });

  it('Tab toggles the mode; in cell mode Ctrl+click in another column starts a new selection', async () => {
    const { page } = t;
    await page.keyboard.press('Tab');
    expect(await mode(page)).toBe('cells');
    expect(await selectedRows(page)).toEqual([]);
    await cell(page, 'd1', 'Code').click();
    await cell(page, 'd2', 'Code').click({ modifiers: ['Control'] });
    expect(await selectedCells(page)).toEqual(['d1.Code', 'd2.Code']);
    await cell(page, 'd3', 'Name').click({ modifiers: ['Control'] });
    expect(await selectedCells(page)).toEqual(['d3.Name']);
    await page.keyboard.press('Tab');
    expect(await mode(page)).toBe('rows');
  });

  it('dragging over cells in cell mode selects the rectangle, and the release selects nothing more', async () => {
    const { page } = t;
    await page.keyboard.press('Tab');
    const from = (await cell(page, 'd2', 'Code').boundingBox())!;
    const to = (await cell(page, 'd4', 'Name').boundingBox())!;
    await page.mouse.move(from.x + 10, from.y + 10);
    await page.mouse.down();
    await page.mouse.move(to.x + 10, to.y + 10, { steps: 6 });
    await page.mouse.up();
    expect((await selectedCells(page)).sort()).toEqual(['d2.Code', 'd2.Name', 'd3.Code', 'd3.Name', 'd4.Code', 'd4.Name']);
    expect(await page.locator('[data-selection-outline]').count()).toBe(1);
    await page.keyboard.press('Tab');
  });

  it('Ctrl with the physical 1 key, typed "&" on a French keyboard, adds one row', async () => {
    const { page } = t;
    const before = await page.locator('td[data-item-id][data-column-index="0"]').evaluateAll((c) => c.filter((e) => e.textContent === 'NOUVEAU').length);
    await page.keyboard.down('Control');
    await page.evaluate(() => {
      document.dispatchEvent(new KeyboardEvent('keydown', { key: '&', code: 'Digit1', ctrlKey: true, bubbles: true, cancelable: true }));
    });
    await page.keyboard.up('Control');
    await expect
      .poll(() => page.locator('td[data-item-id][data-column-index="0"]').evaluateAll((c) => c.filter((e) => e.textContent === 'NOUVEAU').length))
      .toBe(before + 1);
  });

  it('under a full-window modal layer the keys of the table do nothing', async () => {
    const { page } = t;
    // Each press starts from the page body: on a button of the table, Tab is the button's.
    const fromBody = () => page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
    await harness(page, (h) => h.openModal());
    await fromBody();
    await page.keyboard.press('Tab');
    expect(await mode(page)).toBe('rows');
    await harness(page, (h) => h.closeModal());
    await fromBody();
    await page.keyboard.press('Tab');
    expect(await mode(page)).toBe('cells');
    await page.keyboard.press('Tab');
  });
});

describe('tabs', () => {
  const t = pageFor();

  it('an inactive tab renders no rows, and coming back restores the scroll position', async () => {
    const { page } = t;
    await grid(page).evaluate((el) => {
      el.scrollTop = 123_456;
    });
    // The scroll handled: the rows around it are drawn.
    await expect
      .poll(() =>
        grid(page).evaluate((el) => Math.abs(Number(el.querySelector('tbody tr[data-index]')?.getAttribute('data-index')) - (Math.floor(el.scrollTop / 36) - 12))),
      )
      .toBeLessThanOrEqual(2);
    const top = await grid(page).evaluate((el) => el.scrollTop);
    expect(top).toBeGreaterThan(100_000);
    await page.locator('[data-tab=t2]').click();
    await page.locator('[data-testid=other-tab]').waitFor();
    expect(await page.locator('td[data-item-id]').count()).toBe(0);
    expect(await page.locator('[data-table-placeholder]').count()).toBe(1);
    await page.locator('[data-tab=t1]').click();
    await expect.poll(() => grid(page).evaluate((el) => el.scrollTop)).toBe(top);
    const first = Number(await page.locator('tbody tr[data-index]').first().getAttribute('data-index'));
    expect(Math.abs(first - (Math.floor(top / 36) - 12))).toBeLessThanOrEqual(2);
  });
});

describe('panning', () => {
  const t = pageFor();

  it('dragging the grid in row mode pans it and selects nothing; a fast release glides on', async () => {
    const { page } = t;
    const box = (await cell(page, 'd10', 'Name').boundingBox())!;
    await page.mouse.move(box.x + 20, box.y + 10);
    await page.mouse.down();
    await page.mouse.move(box.x + 22, box.y + 7, { steps: 2 });
    expect(await grid(page).getAttribute('data-dragging')).toBeNull();
    await page.mouse.move(box.x + 20, box.y - 60, { steps: 3 });
    expect(await grid(page).getAttribute('data-dragging')).toBe('true');
    await page.evaluate(() => {
      const el = document.querySelector('[data-table-grid]')!;
      document.addEventListener('mouseup', () => ((window as unknown as { atRelease: number }).atRelease = el.scrollTop), { capture: true, once: true });
    });
    // A quick flick released at once, played inside the page so that a loaded machine does
    // not leave more than 100 ms between the last move and the release.
    await page.evaluate(async ([x, y]) => {
      const at = (dy: number) => ({ clientX: x!, clientY: y! - dy, bubbles: true });
      for (let i = 1; i <= 4; i++) {
        document.dispatchEvent(new MouseEvent('mousemove', at(60 + 60 * i)));
        await new Promise((r) => setTimeout(r, 10));
      }
      document.dispatchEvent(new MouseEvent('mouseup', at(300)));
    }, [box.x + 20, box.y]);
    await page.mouse.up();
    const atRelease = await page.evaluate(() => (window as unknown as { atRelease: number }).atRelease);
    expect(atRelease).toBeGreaterThan(250);
    await expect.poll(() => grid(page).evaluate((el) => el.scrollTop)).toBeGreaterThan(atRelease);
    expect(await page.locator('tr.row-selected').count()).toBe(0);
    expect(await grid(page).getAttribute('data-dragging')).toBeNull();
  });

  it('Ctrl + wheel scrolls the grid sideways', async () => {
    const { page } = t;
    await page.setViewportSize({ width: 700, height: 800 });
    // Any glide of the drag before has come to rest.
    let last = -1;
    await expect
      .poll(async () => {
        const top = await grid(page).evaluate((el) => el.scrollTop);
        const still = top === last;
        last = top;
        return still;
      }, { interval: 200, timeout: 10_000 })
      .toBe(true);
    const box = (await grid(page).boundingBox())!;
    await page.mouse.move(box.x + 100, box.y + 200);
    const before = await grid(page).evaluate((el) => ({ left: el.scrollLeft, top: el.scrollTop }));
    await page.keyboard.down('Control');
    await page.mouse.wheel(0, 120);
    await page.keyboard.up('Control');
    await expect.poll(() => grid(page).evaluate((el) => el.scrollLeft)).toBe(before.left + 120);
    expect(await grid(page).evaluate((el) => el.scrollTop)).toBe(before.top);
  });
});
