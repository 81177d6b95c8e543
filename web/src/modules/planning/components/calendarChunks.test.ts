// @vitest-environment happy-dom
// The calendar library's time grid after its events change one by one (given again, added,
// removed, or dragged by the library's own gesture, which changes its event in place): each
// event drawn where, and as wide, as a calendar given those events at once draws it. Only the
// columns an event came to or left are laid out again, so a column left as it was, or one laid
// out without an event that overlaps there, would show here; the events of the other columns
// keep their elements.
import { createCalendar, destroyCalendar, Interaction, ResourceTimeGrid, type Calendar } from '@event-calendar/core';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { timeChunksPlugin } from './timeChunks';

// Svelte's browser build (the library is a Svelte component; Node's conditions pick its server build).
const { SVELTE } = vi.hoisted(() => ({ SVELTE: '../../../../node_modules/@event-calendar/core/node_modules/svelte/src' }));
vi.mock(`${SVELTE}/index-server.js`, () => import(/* @vite-ignore */ `${SVELTE}/index-client.js`));
vi.mock(`${SVELTE}/reactivity/index-server.js`, () => import(/* @vite-ignore */ `${SVELTE}/reactivity/index-client.js`));

interface Input {
  id: string;
  title: string;
  resourceId: string;
  start: string;
  end: string;
  display?: 'auto' | 'background';
}
const at = (day: number, time: string) => `2026-02-0${day} ${time}`;
const ev = (id: string, resourceId: string, start: string, end: string, display?: Input['display']): Input => ({ id, title: `e${id}`, resourceId, start, end, ...(display ? { display } : {}) });
const BASE: Input[] = [
  ev('1', 'a', at(3, '09:00'), at(3, '10:00')),
  ev('2', 'a', at(3, '09:30'), at(3, '10:30')),
  ev('3', 'a', at(3, '10:00'), at(3, '11:00')),
  ev('4', 'b', at(3, '09:00'), at(3, '11:00')),
  ev('5', 'b', at(3, '13:00'), at(3, '14:00')),
  ev('6', 'c', at(3, '08:00'), at(3, '09:00')),
  ev('7', 'c', at(3, '12:00'), at(3, '13:00'), 'background'),
  // Over three days: three columns of the week view.
  ev('8', 'b', at(3, '10:00'), at(5, '11:00')),
];
type Step = [name: string, run: (c: Calendar, events: Map<string, Input>) => void];
const update = (e: Input): Step[1] => (c, events) => {
  events.set(e.id, e);
  c.updateEvent(e as never);
};
const STEPS: Step[] = [
  ['3 dropped onto b over 4 and 8', update(ev('3', 'b', at(3, '09:30'), at(3, '10:30')))],
  ['1 moved later in its column, out of its group', update(ev('1', 'a', at(3, '14:00'), at(3, '15:00')))],
  ['2 removed', (c, events) => {
    events.delete('2');
    c.removeEventById('2');
  }],
  ['9 added over 1 in a', (c, events) => {
    const e = ev('9', 'a', at(3, '14:30'), at(3, '15:30'));
    events.set(e.id, e);
    c.addEvent(e as never);
  }],
  ['5 made a background event', update(ev('5', 'b', at(3, '13:00'), at(3, '14:00'), 'background'))],
  ['6 resized into the background event', update(ev('6', 'c', at(3, '08:00'), at(3, '12:30')))],
  ['8 dropped onto a, a day later', update(ev('8', 'a', at(4, '09:00'), at(6, '10:00')))],
  ['3 dropped back onto a', update(ev('3', 'a', at(3, '14:00'), at(3, '16:00')))],
];

const RESOURCES = ['a', 'b', 'c'].map((id) => ({ id, title: id.toUpperCase() }));
const hosts: HTMLElement[] = [];
const calendars: ReturnType<typeof createCalendar>[] = [];
afterEach(() => {
  calendars.splice(0).forEach((c) => destroyCalendar(c));
  hosts.splice(0).forEach((h) => h.remove());
});
const settle = () => new Promise((r) => setTimeout(r, 0));
async function open(view: string, events: Input[], days = 4) {
  const host = document.createElement('div');
  document.body.append(host);
  hosts.push(host);
  const c = createCalendar(host, [ResourceTimeGrid, Interaction, timeChunksPlugin], { view, date: '2026-02-03', resources: RESOURCES, events, duration: { days }, allDaySlot: false, editable: true });
  calendars.push(c);
  await settle();
  return { c: c as unknown as Calendar, host };
}
const COLUMN = 100;
const SLOT = 24;
/**
 * The time grid laid out as a browser would for a gesture: each day element a column COLUMN
 * pixels wide, from the left, each half hour SLOT pixels high; the days under a point found among
 * them. Gives back what it replaced.
 */
function withGeometry(): () => void {
  // The library marks its day elements with a symbol of its own.
  const isDay = (el: Element) => Object.getOwnPropertySymbols(el).some((s) => s.description === 'ec');
  const box = (el: Element) => {
    if (!isDay(el)) return new DOMRect(0, 0, COLUMN * 10, SLOT * 48);
    const column = [...el.parentElement!.children].filter(isDay).indexOf(el);
    return new DOMRect(COLUMN * column, 0, COLUMN, SLOT * 48);
  };
  const rect = Element.prototype.getBoundingClientRect;
  const fromPoint = document.elementsFromPoint;
  const sizes = { offsetWidth: 'width', offsetHeight: 'height', clientWidth: 'width', clientHeight: 'height' } as const;
  const saved = Object.keys(sizes).map((name) => [name, Object.getOwnPropertyDescriptor(HTMLElement.prototype, name)] as const);
  Element.prototype.getBoundingClientRect = function (this: Element) {
    return box(this);
  };
  for (const [name, side] of Object.entries(sizes))
    Object.defineProperty(HTMLElement.prototype, name, { configurable: true, get(this: Element) { return box(this)[side]; } });
  document.elementsFromPoint = (x: number, y: number) =>
    [...document.querySelectorAll('*')].filter((el) => {
      const r = box(el);
      return isDay(el) && x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    });
  return () => {
    Element.prototype.getBoundingClientRect = rect;
    document.elementsFromPoint = fromPoint;
    for (const [name, descriptor] of saved) {
      if (descriptor) Object.defineProperty(HTMLElement.prototype, name, descriptor);
      else delete (HTMLElement.prototype as unknown as Record<string, unknown>)[name];
    }
  };
}
/** Each event drawn, by its title: its column, where and how wide, and the elements it is drawn in. */
function drawn(host: HTMLElement) {
  return [...host.querySelectorAll('.ec-event, .ec-bg-event')]
    .map((n) => `${n.textContent?.trim() || n.className} ${n.className.includes('ec-bg-event') ? 'bg' : ''} ${n.getAttribute('style')}`)
    .sort();
}

describe('the calendar time grid after one change of its events at a time', () => {
  it.each(['resourceTimeGridDay', 'resourceTimeGridWeek'])('draws every event as a calendar given the same events at once (%s)', async (view) => {
    const { c, host } = await open(view, BASE);
    const events = new Map(BASE.map((e) => [e.id, e]));
    for (const [name, run] of STEPS) {
      run(c, events);
      await settle();
      const fresh = await open(view, [...events.values()]);
      expect({ name, drawn: drawn(host) }).toEqual({ name, drawn: drawn(fresh.host) });
      expect(drawn(host).length).toBeGreaterThan(0);
    }
  });
  it('draws the columns a drag left and reached as a calendar given the dropped events at once', async () => {
    const restore = withGeometry();
    try {
      const { host } = await open('resourceTimeGridDay', BASE, 1);
      const events = new Map(BASE.map((e) => [e.id, e]));
      // 2 leaves 1 and 3 one after the other in a (each then the column's whole width) for 4 and 8 in b.
      const e2 = [...host.querySelectorAll('.ec-event')].find((n) => n.textContent?.includes('e2'))!;
      const point = (column: number, minutes: number) => ({ clientX: COLUMN * column + COLUMN / 2, clientY: (minutes / 30) * SLOT + 4 });
      const pointer = (type: string, at: { clientX: number; clientY: number }) => new PointerEvent(type, { bubbles: true, isPrimary: true, pointerType: 'mouse', buttons: 1, ...at });
      e2.dispatchEvent(pointer('pointerdown', point(0, 570)));
      for (const minutes of [580, 590, 600]) window.dispatchEvent(pointer('pointermove', point(1, minutes)));
      await settle();
      window.dispatchEvent(pointer('pointerup', point(1, 600)));
      await settle();
      events.set('2', ev('2', 'b', at(3, '10:00'), at(3, '11:00')));
      const fresh = await open('resourceTimeGridDay', [...events.values()], 1);
      expect(drawn(host)).toEqual(drawn(fresh.host));
    } finally {
      restore();
    }
  });
  // A press on an event finds its day among the grid's days, and the dragged copy is laid out only
  // on the days of its resources: pressed at its top or lower down, in the day and the week view
  // (a resource's days side by side), the copy is drawn midway where the dropped event then is,
  // and the drop draws as a calendar given the moved event at once.
  type Drag = [name: string, days: number, id: string, from: [column: number, minutes: number], to: [column: number, minutes: number], dropped: Input];
  const DRAGS: Drag[] = [
    ['2 pressed at its top, onto b', 1, '2', [0, 575], [1, 605], ev('2', 'b', at(3, '10:00'), at(3, '11:00'))],
    ['2 pressed low, onto c an hour later', 1, '2', [0, 620], [2, 680], ev('2', 'c', at(3, '10:30'), at(3, '11:30'))],
    ['4 pressed in its second hour, onto a an hour earlier', 1, '4', [1, 650], [0, 590], ev('4', 'a', at(3, '08:00'), at(3, '10:00'))],
    ['5 in the week view, onto c the next day', 2, '5', [2, 790], [5, 850], ev('5', 'c', at(4, '14:00'), at(4, '15:00'))],
  ];
  it.each(DRAGS)('drags from where it was pressed: %s', async (_name, days, id, from, to, dropped) => {
    const restore = withGeometry();
    try {
      const { host } = await open('resourceTimeGridWeek', BASE, days);
      const element = [...host.querySelectorAll('.ec-event')].find((n) => n.textContent?.includes(`e${id}`))!;
      const point = ([column, minutes]: [number, number]) => ({ clientX: COLUMN * column + COLUMN / 2, clientY: (minutes / 30) * SLOT + 4 });
      const pointer = (type: string, at: [number, number]) => new PointerEvent(type, { bubbles: true, isPrimary: true, pointerType: 'mouse', buttons: 1, ...point(at) });
      element.dispatchEvent(pointer('pointerdown', from));
      window.dispatchEvent(pointer('pointermove', [from[0], from[1] + 10]));
      window.dispatchEvent(pointer('pointermove', to));
      await settle();
      const place = (n: Element) => (n.getAttribute('style') ?? '').split(';').filter((d) => /grid-column|margin-block-start/.test(d)).map((d) => d.trim());
      const copies = [...host.querySelectorAll('.ec-preview')].map(place);
      window.dispatchEvent(pointer('pointerup', to));
      await settle();
      const events = new Map(BASE.map((e) => [e.id, e]));
      events.set(id, dropped);
      const fresh = await open('resourceTimeGridWeek', [...events.values()], days);
      expect(drawn(host)).toEqual(drawn(fresh.host));
      const placed = [...fresh.host.querySelectorAll('.ec-event')].filter((n) => n.textContent?.includes(`e${id}`)).map(place);
      expect(copies).toEqual(placed);
    } finally {
      restore();
    }
  });
  it('keeps the elements of the events in the columns a drop leaves as they were', async () => {
    const { c, host } = await open('resourceTimeGridDay', BASE);
    const element = (title: string) => [...host.querySelectorAll('.ec-event')].find((n) => n.textContent?.includes(title));
    const kept = ['e5', 'e6', 'e1', 'e3'].map(element);
    update(ev('3', 'b', at(3, '09:30'), at(3, '10:30')))(c, new Map());
    await settle();
    // e1 stays in the column 3 left, laid out as it was there; 3 is drawn in b (its 4 days after a's) by its own element, moved.
    ['e5', 'e6', 'e1', 'e3'].forEach((title, i) => expect(element(title)).toBe(kept[i]));
    expect(kept.every(Boolean)).toBe(true);
    expect(element('e3')!.getAttribute('style')).toContain('grid-column: 5;');
  });
});
