// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { partsOf, putToSleep } from './drawerSleep';

/** A drawer's content: a toolbar, a scroll area of `rows` rows of `cells` cells each, and a sidebar. */
function content(rows: number, cells: number) {
  const root = document.createElement('div');
  const cellsOf = () => Array.from({ length: cells }, (_, i) => `<td><button type="button">c${i}</button></td>`).join('');
  root.innerHTML = `<div data-toolbar><button type="button">add</button></div><div data-grid style="overflow:auto"><table><tbody>${Array.from({ length: rows }, (_, r) => `<tr data-row="${r}">${cellsOf()}</tr>`).join('')}</tbody></table></div><aside data-sidebar tabindex="0"><input /></aside>`;
  document.body.append(root);
  return root;
}
/** Every element that could take focus, and every leaf, is under an inert one; what stands above them takes no Tab. */
const asleepEverywhere = (root: Element) =>
  [...root.querySelectorAll('*')].every((e) => e.closest('[inert]') !== null || (e.children.length > 0 && !e.matches('button, input, [tabindex]:not([tabindex="-1"])')));
const inertCount = (root: Element) => [...root.querySelectorAll('[inert]')].reduce((n, e) => n + e.getElementsByTagName('*').length + 1, 0);

describe('a drawer content put to sleep', () => {
  afterEach(() => {
    document.body.innerHTML = '';
    vi.unstubAllGlobals();
  });

  it.each([
    // rows × cells (each row 1 + 2 × cells elements), the budget, the parts expected
    { rows: 2, cells: 2, budget: 400, parts: ['div', 'div', 'aside'] },
    { rows: 10, cells: 10, budget: 50, parts: ['div', ...Array<string>(10).fill('tr'), 'aside'] },
  ])('$rows rows of $cells cells within $budget elements a part: $parts.length parts', ({ rows, cells, budget, parts }) => {
    const root = content(rows, cells);
    const found = partsOf(root, budget);
    expect(found.parts.map((e) => e.tagName.toLowerCase())).toEqual(parts);
    for (const part of found.parts) expect(part.getElementsByTagName('*').length + 1).toBeLessThanOrEqual(budget);
  });

  it('is out of reach while asleep, then wakes within the budget a frame and is given back as it was', async () => {
    const frames: FrameRequestCallback[] = [];
    vi.stubGlobal('requestAnimationFrame', (f: FrameRequestCallback) => frames.push(f));
    const root = content(10, 10);
    // Already inert for reasons of its own: left so.
    const own = root.querySelector('tr[data-row="9"] button')!;
    own.setAttribute('inert', '');
    const sleep = putToSleep(root, 50);
    expect(asleepEverywhere(root)).toBe(true);
    expect(root.getAttribute('aria-hidden')).toBe('true');
    // The scroll area above the parts takes no keyboard focus; the sidebar's own tabindex stays.
    expect(root.querySelector('[data-grid]')!.getAttribute('tabindex')).toBe('-1');
    expect(root.querySelector('[data-sidebar]')!.getAttribute('tabindex')).toBe('0');
    // A row added while asleep sleeps too.
    const added = document.createElement('tr');
    added.innerHTML = '<td><button type="button">new</button></td>';
    root.querySelector('tbody')!.append(added);
    await Promise.resolve();
    expect(asleepEverywhere(root)).toBe(true);

    let done = false;
    let last = inertCount(root);
    sleep.wake(() => {
      done = true;
    });
    expect(root.hasAttribute('aria-hidden')).toBe(false);
    // Elements given back in each frame: the wake's own, then the next ones'.
    const woken: number[] = [last - inertCount(root)];
    last = inertCount(root);
    for (let i = 0; i < 20 && frames.length > 0; i++) {
      frames.shift()!(0);
      const now = inertCount(root);
      woken.push(last - now);
      last = now;
    }
    expect(done).toBe(true);
    expect(woken.length).toBeGreaterThan(1);
    for (const n of woken) expect(n).toBeLessThanOrEqual(50);
    expect([...root.querySelectorAll('[inert]')]).toEqual([own]);
    expect(root.querySelector('[data-grid]')!.hasAttribute('tabindex')).toBe(false);
    expect(root.querySelector('[data-sidebar]')!.getAttribute('tabindex')).toBe('0');
  });

  it('released, is given back at once', () => {
    const root = content(10, 10);
    const sleep = putToSleep(root, 50);
    sleep.release();
    expect(root.querySelectorAll('[inert], [tabindex="-1"]').length).toBe(0);
    expect(root.hasAttribute('aria-hidden')).toBe(false);
  });
});
