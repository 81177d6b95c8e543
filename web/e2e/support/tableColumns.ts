// The columns of a table whose header and rows draw the columns in view alone, read as a user
// reads them: by scrolling the grid across. Each drawn header says its number among all of
// the table's columns (`aria-colindex`) and the table how many there are (`aria-colcount`),
// what a screen reader is told.
import type { Locator } from 'playwright-core';

interface Step {
  /** The drawn headers: [number, key]. */
  headers: [number, string][];
  /** The table's column count and how many of them are leading columns without a key. */
  count: number;
  leading: number;
  atEnd: boolean;
}

/**
 * The grid of `scope` scrolled to `left` (or by one view's width to the right when `left` is
 * "next"), read once the headers drawn reach both edges of the view again.
 */
function scrollTo(scope: Locator, left: number | 'next'): Promise<Step> {
  return scope
    .locator('[data-table-grid]')
    .first()
    .evaluate(async (grid, left) => {
      const table = grid.querySelector('table')!;
      const drawn = () => [...grid.querySelectorAll<HTMLElement>('thead th[data-column-key], thead th[data-leading-column]')];
      const covered = () => {
        const box = grid.getBoundingClientRect();
        const from = box.left + grid.clientLeft + 1;
        const to = box.left + grid.clientLeft + Math.min(grid.clientWidth, table.getBoundingClientRect().right - box.left) - 1;
        const cells = drawn().map((th) => th.getBoundingClientRect());
        return [from, to].every((x) => cells.some((r) => r.left <= x && r.right >= x));
      };
      grid.scrollLeft = left === 'next' ? grid.scrollLeft + grid.clientWidth : left;
      for (let i = 0; i < 120 && !covered(); i++) await new Promise((r) => requestAnimationFrame(r));
      if (!covered()) throw new Error(`the header drawn does not cover the view scrolled to ${grid.scrollLeft}`);
      return {
        headers: drawn()
          .filter((th) => th.hasAttribute('data-column-key'))
          .map((th): [number, string] => [Number(th.getAttribute('aria-colindex')), th.getAttribute('data-column-key')!]),
        count: Number(table.getAttribute('aria-colcount')),
        leading: table.querySelectorAll('thead th[data-leading-column]').length,
        atEnd: grid.scrollLeft + grid.clientWidth >= grid.scrollWidth - 1,
      };
    }, left);
}

/**
 * Every column key of the table in `scope`, left to right, read by scrolling it across from
 * its left end and put back where it was; throws unless the headers drawn on the way were
 * numbered as every column of the table, once each.
 */
export async function tableColumnKeys(scope: Locator): Promise<string[]> {
  const before = await scope.locator('[data-table-grid]').first().evaluate((grid) => grid.scrollLeft);
  const seen = new Map<number, string>();
  let step = await scrollTo(scope, 0);
  for (;;) {
    for (const [n, key] of step.headers) seen.set(n, key);
    if (step.atEnd) break;
    step = await scrollTo(scope, 'next');
  }
  await scrollTo(scope, before);
  const numbers = [...seen.keys()].sort((a, b) => a - b);
  const expected = Array.from({ length: step.count - step.leading }, (_, i) => i + 1 + step.leading);
  if (JSON.stringify(numbers) !== JSON.stringify(expected))
    throw new Error(`headers numbered ${JSON.stringify(numbers)} where the table counts ${step.count} columns (${step.leading} leading)`);
  return numbers.map((n) => seen.get(n)!);
}

/** The grid of `scope` scrolled one view's width to the right, as a user scrolls it; whether it has reached its right end. */
export async function scrollTableRight(scope: Locator): Promise<boolean> {
  return (await scrollTo(scope, 'next')).atEnd;
}

/** The header of column `key` of the table in `scope`: the grid scrolled across from its left end until it is drawn, then brought into view. */
export async function columnHeader(scope: Locator, key: string): Promise<Locator> {
  const header = scope.locator(`th[data-column-key="${key}"]`);
  if ((await header.count()) === 0) {
    let step = await scrollTo(scope, 0);
    while (!step.headers.some(([, k]) => k === key)) {
      if (step.atEnd) throw new Error(`no column "${key}" in the table`);
      step = await scrollTo(scope, 'next');
    }
  }
  await header.scrollIntoViewIfNeeded();
  return header;
}
