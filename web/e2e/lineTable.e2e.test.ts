// The line table and the drags of the kit in Debian's Chromium, on the line-table harness:
// quotation lines under the document-line policy, an empty line table, an article card of
// the side panel and the tab bar. Levels come from where the pointer is across the table.
import type { Page } from 'playwright-core';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { type KitServer, startKitServer } from './kitPage';
import { keptReusedPage, type ReusedPage } from './support/reusedPage';

type Update = { id: string; updates: Record<string, unknown> };
interface LineHarness {
  lines: Record<string, unknown>[];
  writes: Update[][];
  drops: { kind: string; payload: unknown; target: Record<string, unknown> }[];
  setSort(sort: { field: string; direction: 'ASC' | 'DESC' } | null): void;
  tabIds(): string[];
}

let server: KitServer;
// Each test's harness is a new document on empty storage in the page the test before used.
let pages: ReusedPage;
beforeAll(async () => {
  server = await startKitServer();
  // The page the worker's last file of these options left (./support/reusedPage.ts).
  pages = await keptReusedPage({ locale: 'fr-FR', viewport: { width: 1700, height: 900 } });
  // The first page makes the development server transform every module: once, before the tests.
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

async function openHarness(timeout = 30_000, query = ''): Promise<{ page: Page; close(): Promise<void> }> {
  const { page, errors } = await pages.open(`${server.origin}/e2e/harness/lineTable.html${query}`, { timeout });
  await page.evaluate(() => (window as unknown as { lineHarnessReady: Promise<void> }).lineHarnessReady);
  await page.locator('[data-testid=lines-table] tr[data-row-id]').first().waitFor({ timeout });
  if (errors.length > 0) throw new Error(errors.join('\n'));
  return { page, close: () => pages.release() };
}

const LINES = '[data-testid=lines-table]';
const rowIds = (page: Page, table = LINES) =>
  page.locator(`${table} tr[data-row-id]`).evaluateAll((rows) => rows.map((r) => (r as HTMLElement).dataset.rowId));
const writes = (page: Page) => page.evaluate(() => JSON.parse(JSON.stringify((window as unknown as { lineHarness: LineHarness }).lineHarness.writes)) as Update[][]);

async function box(page: Page, selector: string) {
  const b = await page.locator(selector).first().boundingBox();
  if (b === null) throw new Error(`${selector} is not shown`);
  return b;
}

/** Opens every parent through its own expander. */
async function expandAll(page: Page) {
  for (const id of ['l2', 'l2b', 'l2b2']) await page.locator(`${LINES} tr[data-row-id="${id}"] [data-expander=collapsed]`).click();
  await expect.poll(() => rowIds(page)).toHaveLength(10);
}

/** Presses the handle of `dragged` and moves over the middle of `hovered` at `offset` px from the table's left edge. */
async function dragOver(page: Page, dragged: string, hovered: string, offset: number) {
  const handle = await box(page, `${LINES} tr[data-row-id="${dragged}"] [data-dnd-handle]`);
  const table = await box(page, `${LINES} table`);
  const row = await box(page, `${LINES} tr[data-row-id="${hovered}"]`);
  await page.mouse.move(handle.x + handle.width / 2, handle.y + handle.height / 2);
  await page.mouse.down();
  await page.mouse.move(table.x + offset, row.y + row.height / 2, { steps: 6 });
}
const indicatorType = (page: Page) =>
  page.locator('[data-testid=tree-drop-indicator]').evaluateAll((els) => els.map((e) => (e as HTMLElement).dataset.dropType));

describe('the tree of lines', () => {
  it('shows only the root lines at first, every line after "Tout déplier", and the roots again after "Tout replier"', async () => {
    const { page, close } = await openHarness();
    expect(await rowIds(page)).toEqual(['l1', 'l2', 'l3', 'l4', 'l5']);
    await page.locator(`${LINES} button[title="Tout déplier"]`).click();
    await expect.poll(() => rowIds(page)).toEqual(['l1', 'l2', 'l2a', 'l2b', 'l2b1', 'l2b2', 'l2b2x', 'l3', 'l4', 'l5']);
    await page.locator(`${LINES} button[title="Tout replier"]`).click();
    await expect.poll(() => rowIds(page)).toHaveLength(5);
    await close();
  });

  // After "Tout déplier": l2 (composite) > l2a (piece), l2b (composite) > l2b1 (piece), l2b2 > l2b2x.
  it.each([
    { offset: 100, hovered: 'l3', level: 0, parent: null, why: 'after a level-3 row, the root' },
    { offset: 170, hovered: 'l2b', level: 1, parent: 'l2', why: 'between two level-1 siblings' },
    { offset: 250, hovered: 'l2b2', level: 2, parent: 'l2b', why: 'after a level-2 piece, beside it' },
    { offset: 320, hovered: 'l3', level: 3, parent: 'l2b2', why: 'after a level-3 row, beside it' },
  ])('a handle dragged to $offset px over $hovered lands at level $level ($why)', async ({ offset, hovered, level, parent }) => {
    const { page, close } = await openHarness();
    await expandAll(page);
    await dragOver(page, 'l1', hovered, offset);
    expect(await indicatorType(page)).toEqual([`level-${level}`]);
    await page.mouse.up();
    const all = await writes(page);
    expect(all).toHaveLength(1);
    expect(all[0]).toHaveLength(1);
    expect(all[0]![0]).toMatchObject({ id: 'l1', updates: { ParentId: parent, Level: level } });
    expect(Object.keys(all[0]![0]!.updates).sort()).toEqual(['Level', 'ParentId', 'Position']);
    await close();
  });

  it('the child level after a piece line is clamped to an allowed one: nothing goes under a piece', async () => {
    const { page, close } = await openHarness();
    await expandAll(page);
    // Over l5, right after the top-level piece l4: level 1 would put it under l4.
    await dragOver(page, 'l1', 'l5', 170);
    expect(await indicatorType(page)).toEqual(['level-0']);
    await page.mouse.up();
    expect((await writes(page))[0]![0]).toMatchObject({ id: 'l1', updates: { ParentId: null, Level: 0 } });
    await close();
  });

  it('moving a composite with its subtree shifts only the levels below it', async () => {
    const { page, close } = await openHarness();
    await expandAll(page);
    await dragOver(page, 'l2b', 'l3', 100);
    await page.mouse.up();
    const [batch] = await writes(page);
    const byId = Object.fromEntries(batch!.map((u) => [u.id, u.updates]));
    expect(byId).toMatchObject({ l2b: { ParentId: null, Level: 0 }, l2b1: { Level: 1 }, l2b2: { Level: 1 }, l2b2x: { Level: 2 } });
    // Inside the subtree only the levels change.
    expect(byId.l2b1).toMatchObject({ ParentId: 'l2b', Position: 'a0' });
    await close();
  });

  it('a row over its own descendant shows no drop line and dropping there changes nothing', async () => {
    const { page, close } = await openHarness();
    await expandAll(page);
    await dragOver(page, 'l2', 'l2b1', 250);
    expect(await indicatorType(page)).toEqual([]);
    await page.mouse.up();
    expect(await writes(page)).toEqual([]);
    await close();
  });

  it.each([
    ['released within 4 px of the press', async (page: Page) => void (await page.mouse.up())],
    [
      'cancelled by the system',
      async (page: Page) => {
        await page.evaluate(() => window.dispatchEvent(new PointerEvent('pointercancel', { pointerId: 1 })));
        await page.mouse.up();
      },
    ],
    ['cancelled by Escape', async (page: Page) => (await page.keyboard.press('Escape'), await page.mouse.up())],
  ])('a drag %s writes nothing', async (name, end) => {
    const { page, close } = await openHarness();
    await expandAll(page);
    const handle = await box(page, `${LINES} tr[data-row-id="l4"] [data-dnd-handle]`);
    await page.mouse.move(handle.x + 5, handle.y + 5);
    await page.mouse.down();
    if (name.startsWith('released')) await page.mouse.move(handle.x + 8, handle.y + 8);
    else {
      const target = await box(page, `${LINES} tr[data-row-id="l2"]`);
      await page.mouse.move(handle.x, target.y + target.height / 2, { steps: 4 });
    }
    await end(page);
    expect(await writes(page)).toEqual([]);
    expect(await page.locator('[data-testid=hierarchy-drag-ghost], [data-testid=tree-drop-indicator]').count()).toBe(0);
    await close();
  });

  it('a drop under a collapsed parent expands it', async () => {
    const { page, close } = await openHarness();
    // l2 is collapsed; over l3 at the child level the parent is l2, and with none of its
    // children shown the line goes first among them.
    await dragOver(page, 'l5', 'l3', 170);
    expect(await indicatorType(page)).toEqual(['level-1']);
    await page.mouse.up();
    expect((await writes(page))[0]![0]).toMatchObject({ id: 'l5', updates: { ParentId: 'l2', Level: 1 } });
    await expect.poll(() => rowIds(page)).toEqual(['l1', 'l2', 'l5', 'l2a', 'l2b', 'l3', 'l4']);
    await close();
  });
});

describe('scrolling during a drag', () => {
  it('rows scrolled under a still pointer become the target in turn, and the drop line moves to the top of each', async () => {
    const { page, close } = await openHarness(30_000, '?lines=60');
    await page.locator(`${LINES} button[title="Tout déplier"]`).click();
    // All 60 lines shown: more than the grid holds.
    await expect.poll(() => page.locator(`${LINES} [data-table-grid]`).evaluate((el) => el.scrollHeight)).toBeGreaterThan(60 * 30);
    // A leaf line: the rows passing under the pointer are never inside the dragged subtree.
    const handle = await box(page, `${LINES} tr[data-row-id="g0c0"] [data-dnd-handle]`);
    const grid = await box(page, `${LINES} [data-table-grid]`);
    const table = await box(page, `${LINES} table`);
    const x = table.x + 100;
    const y = grid.y + 250;
    await page.mouse.move(handle.x + handle.width / 2, handle.y + handle.height / 2);
    await page.mouse.down();
    await page.mouse.move(x, y, { steps: 6 });
    const under = () =>
      page.evaluate(([px, py]) => (document.elementFromPoint(px!, py!)?.closest('tr[data-row-id]') as HTMLElement | null)?.dataset.rowId ?? null, [x, y]);
    const target = () => page.evaluate(() => (window as unknown as { lineHarness: { dragState(): { hoveredRowId: string | null } } }).lineHarness.dragState().hoveredRowId);
    const seen = [await target()];
    expect(seen[0]).toBe(await under());
    for (const rows of [1, 1, 6]) {
      await page.evaluate(([selector, n]) => {
        document.querySelector<HTMLElement>(`${selector} [data-table-grid]`)!.scrollTop += Number(n) * 36;
      }, [LINES, rows] as const);
      await expect.poll(async () => (await target()) === (await under()) && (await target()) !== seen.at(-1)).toBe(true);
      seen.push(await target());
      const row = await box(page, `${LINES} tr[data-row-id="${seen.at(-1)}"]`);
      await expect.poll(async () => Math.abs((await box(page, '[data-testid=tree-drop-indicator]')).y + 1.5 - row.y)).toBeLessThan(2);
    }
    expect(new Set(seen).size).toBe(4);
    await page.keyboard.press('Escape');
    await page.mouse.up();
    await close();
  });
});

describe('the scroll area', () => {
  it('is opaque in the colour of the surface around it, and Chromium scrolls its rows as a layer of their own', async () => {
    const { page, close } = await openHarness(30_000, '?lines=60');
    await page.locator(`${LINES} button[title="Tout déplier"]`).click();
    await expect.poll(() => page.locator(`${LINES} [data-table-grid]`).evaluate((el) => el.scrollHeight)).toBeGreaterThan(60 * 30);
    const colours = await page.locator(`${LINES} [data-table-grid]`).evaluate((grid) => {
      const probe = document.createElement('div');
      probe.className = 'bg-base-100';
      document.body.append(probe);
      const surface = getComputedStyle(probe).backgroundColor;
      probe.remove();
      return { grid: getComputedStyle(grid).backgroundColor, surface };
    });
    expect(colours.grid).toBe(colours.surface);
    expect(colours.grid).not.toMatch(/rgba\(.*, 0\)|transparent/);
    // The scrolled contents get a compositing layer as tall as the rows: a scroll step moves it
    // and draws only the strip it uncovers. A transparent scroll area is painted into its
    // parent instead, and every step raster the whole visible table again.
    const cdp = await page.context().newCDPSession(page);
    const layers: { height: number }[] = [];
    cdp.on('LayerTree.layerTreeDidChange', (event: { layers?: { height: number }[] }) => {
      if (event.layers) layers.splice(0, layers.length, ...event.layers);
    });
    await cdp.send('LayerTree.enable');
    const scrollHeight = await page.locator(`${LINES} [data-table-grid]`).evaluate((grid) => {
      grid.scrollTop += 36;
      return grid.scrollHeight;
    });
    await expect.poll(() => layers.some((layer) => Math.abs(layer.height - scrollHeight) <= 1), { timeout: 5_000 }).toBe(true);
    // The page is the next test's: it goes on without the layer tree's reports.
    await cdp.detach();
    await close();
  });

  it('rows, each painted on its own, pass under the sticky header and under the selection outline', async () => {
    const { page, close } = await openHarness(30_000, '?lines=60');
    await page.locator(`${LINES} button[title="Tout déplier"]`).click();
    await expect.poll(() => page.locator(`${LINES} [data-table-grid]`).evaluate((el) => el.scrollHeight)).toBeGreaterThan(60 * 30);
    const cells = page.locator(`${LINES} tbody td[data-column-index="1"]`);
    await cells.nth(3).click();
    await cells.nth(5).click({ modifiers: ['Shift'] });
    await expect.poll(() => page.locator(`${LINES} [data-selection-outline]`).count()).toBe(1);
    // Half a row scrolled under the header: what is on top at the header's middle, at a row's
    // middle inside the selection (the outline is made hit-testable for the question), and
    // between two rows' cells outside it.
    const onTop = await page.locator(`${LINES} [data-table-grid]`).evaluate(async (grid) => {
      grid.scrollTop = 54;
      await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
      const head = grid.querySelector('thead')!.getBoundingClientRect();
      const outline = grid.querySelector<HTMLElement>('[data-selection-outline]')!;
      outline.style.pointerEvents = 'auto';
      const box = outline.getBoundingClientRect();
      const atEdge = document.elementFromPoint(box.left + 1, box.top + box.height / 2);
      outline.style.pointerEvents = '';
      const underHead = document.elementFromPoint(head.left + head.width / 2, head.top + head.height / 2);
      return { header: underHead?.closest('thead') !== null, rowUnderHeader: document.elementsFromPoint(head.left + 300, head.bottom - 4).some((e) => e.closest('tr[data-row-id]')), outline: atEdge === outline };
    });
    expect(onTop).toEqual({ header: true, rowUnderHeader: true, outline: true });
    await close();
  });

  it('a fast wheel over hundreds of rows shows rows in every frame the page draws, and rows over the whole view once it has drawn', async () => {
    const { page, close } = await openHarness(30_000, '?lines=500');
    await page.locator(`${LINES} button[title="Tout déplier"]`).click();
    await expect.poll(() => page.locator(`${LINES} [data-table-grid]`).evaluate((el) => el.scrollHeight)).toBeGreaterThan(500 * 30);
    // Each frame the page draws, the part of the grid's view its rows leave bare, in pixels:
    // the rows drawn must reach past both ends of the view at the offset the frame shows.
    await page.locator(`${LINES} [data-table-grid]`).evaluate((grid) => {
      const bare: number[] = [];
      (window as unknown as { bareRows: number[] }).bareRows = bare;
      const header = grid.querySelector('thead')!;
      const frame = () => {
        const view = grid.getBoundingClientRect();
        const top = Math.max(view.top, header.getBoundingClientRect().bottom);
        const rows = grid.querySelectorAll('tbody tr[data-row-id]');
        const first = rows[0]?.getBoundingClientRect();
        const last = rows[rows.length - 1]?.getBoundingClientRect();
        bare.push(first && last ? Math.max(0, first.top - top) + Math.max(0, view.top + grid.clientHeight - last.bottom) : grid.clientHeight);
        requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
    });
    const grid = await box(page, `${LINES} [data-table-grid]`);
    await page.mouse.move(grid.x + grid.width / 2, grid.y + grid.height / 2);
    // Wheel steps of 30 rows sent back to back, handled by the compositor as they come.
    for (let i = 0; i < 12; i++) await page.mouse.wheel(0, 1080);
    const scrolled = () => page.locator(`${LINES} [data-table-grid]`).evaluate((el) => el.scrollTop);
    await expect.poll(scrolled).toBeGreaterThan(300 * 36);
    // Once the page has drawn the offset the wheel ended on, every point down the view is on a row.
    const onRows = () =>
      page.locator(`${LINES} [data-table-grid]`).evaluate((el) => {
        const view = el.getBoundingClientRect();
        const top = el.querySelector('thead')!.getBoundingClientRect().bottom;
        const x = view.left + 200;
        const bare: number[] = [];
        for (let y = top + 1; y < view.top + el.clientHeight - 1; y += 12) {
          if (!document.elementFromPoint(x, y)?.closest('tbody tr[data-row-id]')) bare.push(Math.round(y - view.top));
        }
        return bare;
      });
    await expect.poll(onRows).toEqual([]);
    // The line table's own margin: at most 6 rows beyond each end of the view, 2 more ahead.
    const beyond = await page.locator(`${LINES} [data-table-grid]`).evaluate((el) => {
      const view = el.getBoundingClientRect();
      const rows = [...el.querySelectorAll('tbody tr[data-row-id]')].map((r) => r.getBoundingClientRect());
      return { above: rows.filter((r) => r.bottom <= view.top).length, below: rows.filter((r) => r.top >= view.top + el.clientHeight).length };
    });
    expect(beyond.above + beyond.below).toBeGreaterThan(0);
    expect(Math.max(beyond.above, beyond.below)).toBeLessThanOrEqual(8);
    const frames = await page.evaluate(() => (window as unknown as { bareRows: number[] }).bareRows.splice(0));
    expect(frames.length).toBeGreaterThan(2);
    expect(frames.filter((px) => px > 0)).toEqual([]);
    await close();
  });

  it('scrolled a row a frame down and back up, every drawn row shows its own line at its place; rows leaving at one end hand their elements to rows entering at the other, except the one holding the focus', async () => {
    const { page, close } = await openHarness(30_000, '?lines=300');
    await page.locator(`${LINES} button[title="Tout déplier"]`).click();
    await expect.poll(() => page.locator(`${LINES} [data-table-grid]`).evaluate((el) => el.scrollHeight)).toBeGreaterThan(300 * 30);
    // The focus on a cell of the first row (made focusable here), which the scroll takes out of the window.
    const focused = await page.locator(`${LINES} tbody tr[data-row-id] td[data-field="Label"]`).first().evaluate((cell) => {
      cell.setAttribute('tabindex', '-1');
      (cell as HTMLElement).focus();
      return (cell.closest('tr') as HTMLElement).dataset.rowId!;
    });
    const walk = (steps: number) =>
      page.locator(`${LINES} [data-table-grid]`).evaluate(async (grid, [n, focusedId]) => {
        const { lines } = (window as unknown as { lineHarness: LineHarness }).lineHarness;
        const byId = new Map(lines.map((l) => [String(l.Id), l]));
        const wrong: string[] = [];
        // Each row element, with the rows it showed in this walk.
        const shown = new Map<Element, Set<string>>();
        const body = grid.querySelector('tbody')!;
        for (let step = 0; step <= Math.abs(Number(n)); step++) {
          if (step > 0) {
            grid.scrollTop += Math.sign(Number(n)) * 36;
            await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
          }
          for (const row of grid.querySelectorAll<HTMLElement>('tbody tr[data-row-id]')) {
            const id = row.dataset.rowId!;
            const line = byId.get(id);
            const cells = [...row.querySelectorAll<HTMLElement>('td[data-item-id]')];
            const label = cells.find((c) => c.dataset.field === 'Label')?.textContent;
            const type = row.querySelector<HTMLElement>('.hierarchy-cell-type')?.title;
            const expander = row.querySelector('[data-expander]') !== null;
            const parent = lines.some((l) => l.ParentId === id);
            if (!line || cells.some((c) => c.dataset.itemId !== id) || label !== line.Label || type !== line.Type || expander !== parent || row.dataset.index === undefined)
              wrong.push(`${id} at step ${step}: label ${label}, type ${type}, expander ${expander}`);
            if (!shown.has(row)) shown.set(row, new Set());
            shown.get(row)!.add(id);
          }
          // Where each row is drawn, whatever the order of the elements: its index's place (the
          // harness's rows are 36 pixels high), one after another with no gap or overlap.
          const drawn = [...grid.querySelectorAll<HTMLElement>('tbody tr[data-row-id]')].sort((a, b) => Number(a.dataset.index) - Number(b.dataset.index));
          const top = body.getBoundingClientRect().top;
          drawn.forEach((row, i) => {
            const at = row.getBoundingClientRect();
            const index = Number(row.dataset.index);
            if (i > 0 && index !== Number(drawn[i - 1]!.dataset.index) + 1) wrong.push(`row ${index} drawn after row ${drawn[i - 1]!.dataset.index} at step ${step}`);
            if (Math.abs(at.top - top - index * 36) > 0.5 || Math.abs(at.height - 36) > 0.5) wrong.push(`row ${index} at ${at.top - top} (${at.height} high) at step ${step}`);
          });
          const holder = document.activeElement?.closest<HTMLElement>('tr[data-row-id]');
          if (holder && holder.dataset.rowId !== focusedId) wrong.push(`the focus in ${holder.dataset.rowId} at step ${step}`);
        }
        const handedOn = [...shown.values()].filter((ids) => ids.size > 1).length;
        return { wrong, handedOn, top: grid.scrollTop };
      }, [steps, focused] as const);
    const down = await walk(60);
    expect(down.wrong).toEqual([]);
    expect(down.top).toBe(60 * 36);
    expect(down.handedOn).toBeGreaterThan(10);
    const up = await walk(-60);
    expect(up.wrong).toEqual([]);
    expect(up.top).toBe(0);
    expect(up.handedOn).toBeGreaterThan(10);
    // Once the scroll has ended the document reads in the rows' order again.
    const inDocument = () => page.locator(`${LINES} tbody tr[data-row-id]`).evaluateAll((rows) => rows.map((r) => Number((r as HTMLElement).dataset.index)));
    await expect.poll(async () => {
      const indexes = await inDocument();
      return indexes.every((index, i) => i === 0 || index === indexes[i - 1]! + 1);
    }).toBe(true);
    await close();
  });

  it("draws each row's type icon as an image in its type's colour, with no inline SVG, and recolours it with the theme", async () => {
    const { page, close } = await openHarness();
    await page.locator(`${LINES} button[title="Tout déplier"]`).click();
    await expect.poll(() => rowIds(page)).toHaveLength(10);
    // Per row: how its icon is drawn, the colour in its image, and the colour its type's class gives.
    const icons = () =>
      page.locator(`${LINES} tbody tr[data-row-id] .hierarchy-cell-type`).evaluateAll((spans) =>
        spans.map((span) => {
          const image = decodeURIComponent((span as HTMLElement).style.backgroundImage);
          const probe = document.querySelector<HTMLElement>(`[data-type-icon-probe="${(span as HTMLElement).title}"]`);
          return { drawn: (span as HTMLElement).dataset.typeIcon, svgs: span.querySelectorAll('svg').length, stroke: /stroke="([^"]+)"/.exec(image)?.[1], colour: probe ? getComputedStyle(probe).color : null };
        }),
      );
    await expect.poll(async () => (await icons()).every((i) => i.drawn === 'image')).toBe(true);
    const light = await icons();
    expect(light.every((i) => i.svgs === 0 && i.stroke === i.colour)).toBe(true);
    expect(new Set(light.map((i) => i.stroke)).size).toBeGreaterThan(2);
    expect(await page.locator(`${LINES} tbody svg`).count()).toBe(0);
    await page.evaluate(() => document.documentElement.setAttribute('data-theme', 'dracula'));
    await expect.poll(async () => (await icons()).every((i) => i.stroke === i.colour)).toBe(true);
    expect((await icons()).map((i) => i.stroke)).not.toEqual(light.map((i) => i.stroke));
    await close();
  });
});

describe("a table's own placement rules", () => {
  it('with lines allowed only at the top or under a composite, a level under another type is clamped away and no card drops', async () => {
    const { page, close } = await openHarness(30_000, '?policy=composites');
    await expandAll(page);
    // Under l2b (a composite) at level 2: allowed.
    await dragOver(page, 'l1', 'l2b2', 250);
    expect(await indicatorType(page)).toEqual(['level-2']);
    // After l2b2x at level 3 the parent would be l2b2 (labour): only the top is left.
    const table = await box(page, `${LINES} table`);
    const l3 = await box(page, `${LINES} tr[data-row-id="l3"]`);
    await page.mouse.move(table.x + 320, l3.y + l3.height / 2, { steps: 4 });
    expect(await indicatorType(page)).toEqual(['level-0']);
    await page.mouse.up();
    expect((await writes(page))[0]![0]).toMatchObject({ id: 'l1', updates: { ParentId: null, Level: 0 } });

    const card = await box(page, '#article-card');
    await page.mouse.move(card.x + 40, card.y + 20);
    await page.mouse.down();
    await page.mouse.move(table.x + 100, l3.y + l3.height / 2, { steps: 8 });
    expect(await indicatorType(page)).toEqual([]);
    await page.mouse.up();
    const drops = await page.evaluate(() => (window as unknown as { lineHarness: LineHarness }).lineHarness.drops.length);
    expect(drops).toBe(0);
    await close();
  });
});

describe('cards dropped from the side panel', () => {
  async function dragCardTo(page: Page, x: number, y: number) {
    const card = await box(page, '#article-card');
    await page.mouse.move(card.x + 40, card.y + 20);
    await page.mouse.down();
    await page.mouse.move(x, y, { steps: 8 });
  }

  it('an article below the last row becomes the last root line; on an empty table the first', async () => {
    const { page, close } = await openHarness();
    const last = await box(page, `${LINES} tr[data-row-id="l5"]`);
    await dragCardTo(page, last.x + 300, last.y + last.height + 60);
    expect(await page.getByTestId('hierarchy-drag-ghost').textContent()).toContain('VASE-12');
    await page.mouse.up();
    const drops = () => page.evaluate(() => JSON.parse(JSON.stringify((window as unknown as { lineHarness: LineHarness }).lineHarness.drops)));
    expect((await drops())[0]).toMatchObject({ kind: 'sidebar-article', target: { rowId: 'l5', level: 0, parentId: null, insertIndex: 5 } });
    await expect.poll(() => rowIds(page)).toEqual(['l1', 'l2', 'l3', 'l4', 'l5', 'new-1']);

    const empty = await box(page, '[data-testid=empty-table] [data-table-grid]');
    await dragCardTo(page, empty.x + 200, empty.y + 120);
    // One drop line, in the empty table under the pointer, and one ghost.
    expect(await indicatorType(page)).toEqual(['level-0']);
    expect(await page.getByTestId('hierarchy-drag-ghost').count()).toBe(1);
    await page.mouse.up();
    expect((await drops())[1]).toMatchObject({ target: { rowId: null, level: 0, parentId: null, insertIndex: 0 } });
    await expect.poll(() => rowIds(page, '[data-testid=empty-table]')).toEqual(['new-2']);
    await close();
  });

  it('an article over the row after a piece line cannot go under it, under a composite it can', async () => {
    const { page, close } = await openHarness();
    await expandAll(page);
    const table = await box(page, `${LINES} table`);
    const afterPiece = await box(page, `${LINES} tr[data-row-id="l5"]`);
    await dragCardTo(page, table.x + 170, afterPiece.y + afterPiece.height / 2);
    expect(await indicatorType(page)).toEqual(['level-0']);
    const afterComposite = await box(page, `${LINES} tr[data-row-id="l2a"]`);
    await page.mouse.move(table.x + 170, afterComposite.y + afterComposite.height / 2, { steps: 4 });
    expect(await indicatorType(page)).toEqual(['level-1']);
    await page.mouse.up();
    const drops = await page.evaluate(() => JSON.parse(JSON.stringify((window as unknown as { lineHarness: LineHarness }).lineHarness.drops)));
    expect(drops[0]).toMatchObject({ target: { rowId: 'l2a', level: 1, parentId: 'l2', insertIndex: 0 } });
    await close();
  });
});

describe('flat mode', () => {
  it('sorting shows every line flat, in the sort order, with disabled handles and no drag; removing the sort restores the tree', async () => {
    const { page, close } = await openHarness();
    await page.evaluate(() => (window as unknown as { lineHarness: LineHarness }).lineHarness.setSort({ field: 'Label', direction: 'ASC' }));
    await expect.poll(() => rowIds(page)).toHaveLength(10);
    const labels = await page.locator(`${LINES} tr[data-row-id] td[data-field=Label]`).allTextContents();
    expect(labels).toEqual([...labels].sort((a, b) => a.localeCompare(b)));
    expect(await page.locator(`${LINES} [data-dnd-handle]`).count()).toBe(0);
    expect(await page.locator(`${LINES} [data-dnd-handle-disabled]`).count()).toBe(10);
    expect(await page.locator(`${LINES} [data-connector], ${LINES} [data-expander]`).count()).toBe(0);
    expect(await page.locator(`${LINES} button[title="Tout déplier"]`).isDisabled()).toBe(true);
    const handle = await box(page, `${LINES} tr[data-row-id="l4"] [data-dnd-handle-disabled]`);
    await page.mouse.move(handle.x + 5, handle.y + 5);
    await page.mouse.down();
    await page.mouse.move(handle.x + 5, handle.y - 60, { steps: 4 });
    expect(await page.locator('[data-testid=hierarchy-drag-ghost]').count()).toBe(0);
    await page.mouse.up();
    expect(await writes(page)).toEqual([]);
    await page.evaluate(() => (window as unknown as { lineHarness: LineHarness }).lineHarness.setSort(null));
    await expect.poll(() => rowIds(page)).toEqual(['l1', 'l2', 'l3', 'l4', 'l5']);
    await close();
  });
});

describe('the tab bar', () => {
  it('the third tab dragged past the centre of the fifth takes its place; dragged back to its place nothing moves', async () => {
    const { page, close } = await openHarness();
    const ids = () => page.evaluate(() => (window as unknown as { lineHarness: LineHarness }).lineHarness.tabIds());
    const third = await box(page, '[data-testid=tab-tab-3]');
    const fifth = await box(page, '[data-testid=tab-tab-5]');
    const y = third.y + third.height / 2;
    await page.mouse.move(third.x + third.width / 2, y);
    await page.mouse.down();
    await page.mouse.move(third.x + third.width / 2 + 40, y, { steps: 4 });
    await page.mouse.move(third.x + third.width / 2, y, { steps: 4 });
    await page.mouse.up();
    expect(await ids()).toEqual(['tab-1', 'tab-2', 'tab-3', 'tab-4', 'tab-5']);

    await page.mouse.move(third.x + third.width / 2, y);
    await page.mouse.down();
    await page.mouse.move(fifth.x + fifth.width / 2 + 10, y, { steps: 10 });
    await page.mouse.up();
    expect(await ids()).toEqual(['tab-1', 'tab-2', 'tab-4', 'tab-5', 'tab-3']);
    await close();
  });
});
