// Editing in the generic table, in Debian's Chromium on its harness (300 cached collective
// contract deadlines, paged by 50): the action strip folding in a narrow panel, the column
// width field, the pager's "Aller à:", formulas and fills over several cells, boolean cells,
// crossing out with the refusal summary, save and revert all, and a sheet's save committing
// the value being typed in a sub-table.
import type { Page } from 'playwright-core';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { type KitServer, startKitServer } from './kitPage';
import { keptReusedPage, type OpenedPage, type ReusedPage } from './support/reusedPage';

let server: KitServer;
// Each test opens the harness anew: a new document on empty storage, in the page the test
// before used.
let pages: ReusedPage;
beforeAll(async () => {
  server = await startKitServer();
  // The page the worker's last file of these options left (./support/reusedPage.ts).
  pages = await keptReusedPage({ timezoneId: 'Europe/Paris', locale: 'fr-FR', viewport: { width: 1400, height: 900 } });
});
afterAll(async () => {
  await pages?.close();
  await server?.close();
});

interface Harness {
  log: { saves: { quantity: unknown; deleted: string[] }[]; refreshes: number; previews: number; extras: string[] };
  record(id: string): Record<string, unknown> | undefined;
  isDeleted(id: string): boolean;
  edit(id: string, changes: Record<string, unknown>): void;
  setStripWidth(px: number): void;
}

let open: OpenedPage | undefined;
afterEach(async () => {
  const errors = open?.errors ?? [];
  await pages.release();
  open = undefined;
  expect(errors).toEqual([]);
});

async function openHarness(view = 'list'): Promise<Page> {
  open = await pages.open(`${server.origin}/e2e/harness/tableEditing.html?view=${view}`);
  const { page } = open;
  await page.evaluate(() => (window as unknown as { tableEditingHarnessReady: Promise<void> }).tableEditingHarnessReady);
  await page.locator('td[data-item-id]').first().waitFor();
  return page;
}

const harness = <T>(page: Page, fn: (h: Harness) => T) => page.evaluate(`(${fn.toString()})(window.tableEditingHarness)`) as Promise<T>;
const cell = (page: Page, id: string, field: string) => page.locator(`td[data-item-id="${id}"][data-field="${field}"]`);
const action = (page: Page, id: string) => page.locator(`[data-table-banner] [data-action-id="${id}"] button`).first();
const barInput = (page: Page) => page.locator('[data-editor-area] [data-bar-input]');
const toCells = (page: Page) => page.locator('[data-mode-button="cells"]').click();
const quantity = (page: Page, id: string) => page.evaluate((i) => (window as unknown as { tableEditingHarness: Harness }).tableEditingHarness.record(i)?.Quantity, id);

describe('the action strip', () => {
  it('folds preview, copy, refresh and then the extra actions as its panel narrows, keeping add, save and cross out', async () => {
    const page = await openHarness('strip');
    const firstHidden = new Map<string, number>();
    for (let width = 600; width >= 250; width -= 2) {
      await page.evaluate((w) => (window as unknown as { tableEditingHarness: Harness }).tableEditingHarness.setStripWidth(w), width);
      await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
      const shown = await page.locator('[data-table-actions] > [data-action-id]').evaluateAll((els) => els.map((e) => e.getAttribute('data-action-id')));
      for (const id of ['preview', 'copy', 'refresh', 'send', 'print', 'revert', 'crossOut', 'save', 'add'])
        if (!shown.includes(id) && !firstHidden.has(id)) firstHidden.set(id, width);
      if (width === 400) {
        expect(shown).toEqual(expect.arrayContaining(['add', 'save', 'crossOut', '__overflow_menu__']));
        expect(shown).not.toContain('preview');
      }
    }
    const order = ['preview', 'copy', 'refresh', 'send', 'print'].map((id) => firstHidden.get(id) ?? 0);
    // Each folds at the same width as the one before it or at a narrower one.
    for (let i = 1; i < order.length; i++) expect(order[i]!, `fold ${i}`).toBeLessThanOrEqual(order[i - 1]!);
    expect(firstHidden.get('preview')).toBeGreaterThan(firstHidden.get('print')!);
    for (const kept of ['add', 'save', 'crossOut']) expect(firstHidden.get(kept) ?? 0).toBeLessThan(firstHidden.get('print')!);
    // The folded actions are in the overflow menu and still run from there.
    await page.evaluate(() => (window as unknown as { tableEditingHarness: Harness }).tableEditingHarness.setStripWidth(400));
    await page.locator('[data-action-id="__overflow_menu__"] button').click();
    await page.locator('[data-menu-action-id="preview"]').click();
    expect(await harness(page, (h) => h.log.previews)).toBe(1);
  });
});

describe('the header and the pager', () => {
  it('gives 85 px for a width of 60 and refuses 900', async () => {
    const page = await openHarness();
    const header = page.locator('th[data-column-key="Quantity"]');
    const submit = async (text: string) => {
      await header.locator('[data-column-options]').click();
      const input = page.locator('[data-column-width-input]');
      await expect.poll(() => input.evaluate((el) => el === document.activeElement)).toBe(true);
      await input.fill(text);
      await input.press('Enter');
      await expect.poll(() => page.locator('[data-column-menu]').count()).toBe(0);
    };
    await submit('60');
    expect(await header.evaluate((el) => el.getBoundingClientRect().width)).toBe(85);
    const tableBefore = await page.locator('[data-table-grid] table').evaluate((el) => el.getBoundingClientRect().width);
    await submit('900');
    expect(await header.evaluate((el) => el.getBoundingClientRect().width)).toBe(85);
    expect(await page.locator('[data-table-grid] table').evaluate((el) => el.getBoundingClientRect().width)).toBe(tableBefore);
  });

  it('a double click on a resize handle fits the column to its header and its visible cells', async () => {
    const page = await openHarness();
    const header = page.locator('th[data-column-key="Deadline"]');
    expect(await header.evaluate((el) => el.getBoundingClientRect().width)).toBe(140);
    await header.locator('[data-column-resize-handle]').dblclick();
    const fitted = await header.evaluate((el) => el.getBoundingClientRect().width);
    const label = await header.locator('[data-header-label]').evaluate((el) => {
      const range = document.createRange();
      range.selectNodeContents(el);
      return range.getBoundingClientRect().width;
    });
    expect(fitted).toBeLessThan(140);
    expect(fitted).toBeGreaterThanOrEqual(Math.max(85, Math.floor(label + 48)));
    // The body cells follow the header's width.
    expect(await cell(page, 'dl0', 'Deadline').evaluate((el) => el.getBoundingClientRect().width)).toBe(fitted);
  });

  it('"Aller à:" ignores 0 and a page past the end, and goes to a page in range', async () => {
    const page = await openHarness();
    const label = page.locator('[data-page-label]');
    const field = page.locator('[data-go-to-page]');
    expect(await label.textContent()).toBe('Page 1 sur 6');
    for (const entry of ['0', '7']) {
      await field.fill(entry);
      await field.press('Enter');
      expect(await label.textContent()).toBe('Page 1 sur 6');
    }
    await field.fill('3');
    await field.press('Enter');
    await expect.poll(() => label.textContent()).toBe('Page 3 sur 6');
    expect(await field.inputValue()).toBe('');
    await cell(page, 'dl100', 'Quantity').waitFor();
  });
});

describe('cell editing', () => {
  it('adds 10 to three numeric cells with "+10" then Enter, previewing the first one', async () => {
    const page = await openHarness();
    await toCells(page);
    await cell(page, 'dl4', 'Quantity').click();
    await cell(page, 'dl6', 'Quantity').click({ modifiers: ['Shift'] });
    const input = barInput(page);
    await expect.poll(() => input.evaluate((el) => el === document.activeElement)).toBe(true);
    expect(await input.inputValue()).toBe('4');
    await input.fill('+10');
    expect(await page.locator('[data-formula-preview]').textContent()).toBe('4 → 14.00 (appliqué à chaque cellule)');
    await input.press('Enter');
    expect(await Promise.all(['dl4', 'dl5', 'dl6'].map((id) => quantity(page, id)))).toEqual([14, 15, 16]);
    expect(await quantity(page, 'dl7')).toBe(7);
    await expect.poll(() => cell(page, 'dl5', 'Quantity').textContent()).toBe('15');
  });

  it('skips a cell the locks refuse and names the lock on the bar when it comes first', async () => {
    const page = await openHarness();
    await toCells(page);
    await cell(page, 'dl2', 'Quantity').click();
    await cell(page, 'dl4', 'Quantity').click({ modifiers: ['Shift'] });
    const input = barInput(page);
    await input.fill('7');
    await input.press('Enter');
    expect(await Promise.all(['dl2', 'dl3', 'dl4'].map((id) => quantity(page, id)))).toEqual([7, 3, 7]);
    await cell(page, 'dl3', 'Quantity').click();
    expect(await page.locator('[data-read-only-badge]').textContent()).toBe("Échéance facturée : elle n'est plus modifiable");
    expect(await input.getAttribute('readonly')).not.toBeNull();
  });

  it('writes 0 for an emptied numeric cell and nothing for a text that is not a number', async () => {
    const page = await openHarness();
    await toCells(page);
    await cell(page, 'dl5', 'Quantity').click();
    const input = barInput(page);
    await input.fill('douze');
    expect(await page.locator('[data-formula-preview]').textContent()).toBe("Ce texte n'est pas un nombre : la cellule garde sa valeur");
    await input.press('Enter');
    expect(await quantity(page, 'dl5')).toBe(5);
    await cell(page, 'dl5', 'Quantity').click();
    await input.fill('');
    await input.press('Enter');
    expect(await quantity(page, 'dl5')).toBe(0);
  });

  it('a date column writes as soon as a date is typed in the bar', async () => {
    const page = await openHarness();
    await toCells(page);
    await cell(page, 'dl8', 'Deadline').click();
    await cell(page, 'dl9', 'Deadline').click({ modifiers: ['Shift'] });
    // The bar's date field has the focus, its day segment first.
    const input = page.locator('[data-editor-area] input').first();
    await expect.poll(() => input.evaluate((el) => el === document.activeElement)).toBe(true);
    await page.keyboard.type('050326');
    await expect
      .poll(() => page.evaluate(() => ['dl8', 'dl9'].map((id) => (window as unknown as { tableEditingHarness: Harness }).tableEditingHarness.record(id)?.Deadline)))
      .toEqual(['2026-03-05', '2026-03-05']);
  });

  it('"Cocher" writes true to five selected boolean cells and keeps the edit open', async () => {
    const page = await openHarness();
    await toCells(page);
    await cell(page, 'dl0', 'Reviewed').click();
    await cell(page, 'dl4', 'Reviewed').click({ modifiers: ['Shift'] });
    const check = page.locator('[data-boolean-choice="true"]');
    expect(await check.textContent()).toBe('Cocher');
    await check.click();
    const reviewed = await page.evaluate(() =>
      ['dl0', 'dl1', 'dl2', 'dl3', 'dl4', 'dl5'].map((id) => (window as unknown as { tableEditingHarness: Harness }).tableEditingHarness.record(id)?.Reviewed),
    );
    expect(reviewed).toEqual([true, true, true, true, true, false]);
    expect(await page.locator('[data-boolean-editor]').count()).toBe(1);
    expect(await page.locator('[data-boolean-choice="false"]').getAttribute('data-autofocus')).toBe('true');
  });
});

describe('keys of the bar and of rows', () => {
  it('Tab in the bar writes the typed value, then switches to row mode', async () => {
    const page = await openHarness();
    await toCells(page);
    await cell(page, 'dl6', 'Quantity').click();
    const input = barInput(page);
    await input.fill('*3');
    await input.press('Tab');
    expect(await quantity(page, 'dl6')).toBe(18);
    await expect.poll(() => page.locator('[data-table-mode]').getAttribute('data-table-mode')).toBe('rows');
    expect(await page.locator('[data-table-toolbar]').count()).toBe(1);
  });

  it('Ctrl+3 with one row selected adds three rows right after it, each after the one before, and selects the third', async () => {
    const page = await openHarness();
    await cell(page, 'dl1', 'Deadline').click();
    await page.keyboard.press('Control+Digit3');
    await expect.poll(() => page.locator('tr[data-index]').nth(5).locator('td').first().getAttribute('data-item-id')).toBe('dl2');
    const keys = await page.locator('tr[data-index]').evaluateAll((rows) => rows.slice(0, 6).map((r) => r.querySelector('td')!.getAttribute('data-item-id')));
    expect(keys.slice(0, 2)).toEqual(['dl0', 'dl1']);
    const created = keys.slice(2, 5);
    expect(created.every((k) => k !== null && !k.startsWith('dl'))).toBe(true);
    expect(await page.locator('tr.row-selected td').first().getAttribute('data-item-id')).toBe(created[2]);
  });
});

describe('crossing out, save and revert all', () => {
  it('crossing out two rows of which one is invoiced strikes the other and names the refusal', async () => {
    const page = await openHarness();
    await cell(page, 'dl2', 'Deadline').click();
    await cell(page, 'dl3', 'Deadline').click({ modifiers: ['Control'] });
    expect(await action(page, 'crossOut').getAttribute('title')).toBe('Rayer 2 ligne(s) sélectionnée(s)');
    await action(page, 'crossOut').click();
    const dialog = page.locator('[data-dialog-kind], .fixed.inset-0').last();
    await expect.poll(() => dialog.textContent()).toContain("1 ligne(s) sur 2 n'ont pas pu être supprimées :");
    expect(await dialog.textContent()).toContain("Échéance facturée : elle n'est plus modifiable");
    expect(await harness(page, (h) => [h.isDeleted('dl2'), h.isDeleted('dl3')])).toEqual([true, false]);
    await expect.poll(() => page.locator('tr[data-index]').nth(2).getAttribute('class')).toContain('line-through');
  });

  it('labels the save with the crossed-out count, and revert all undoes every pending change of the store', async () => {
    const page = await openHarness();
    await cell(page, 'dl0', 'Deadline').click();
    await cell(page, 'dl2', 'Deadline').click({ modifiers: ['Shift'] });
    await page.keyboard.press('Delete');
    expect(await action(page, 'save').getAttribute('title')).toBe('Sauvegarder et supprimer 3 ligne(s) rayée(s)');
    await harness(page, (h) => h.edit('dl250', { Quantity: 99 }));
    await action(page, 'revert').click();
    expect(await harness(page, (h) => [h.isDeleted('dl0'), h.isDeleted('dl2'), h.record('dl250')?.Quantity])).toEqual([false, false, 10]);
    expect(await action(page, 'save').getAttribute('title')).toBe('Sauvegarder');
  });
});

describe('inside a sheet', () => {
  it('the sheet\'s save writes the value still being typed in its sub-table first', async () => {
    const page = await openHarness('sheet');
    await toCells(page);
    await cell(page, 'dl0', 'Quantity').click();
    const input = barInput(page);
    await input.fill('42');
    await input.press('Control+s');
    await expect.poll(() => harness(page, (h) => h.log.saves.length)).toBe(1);
    expect(await harness(page, (h) => h.log.saves[0]!.quantity)).toBe(42);
  });
});
