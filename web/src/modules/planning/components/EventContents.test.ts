// The events' drawn contents: what a refresh replaces, keeps and leaves for later.
import '../../../kit/testing/withDom';
import { describe, expect, it } from 'vitest';
import { eventViewInputs } from '../utils/eventViewInputs';
import { EventContents } from './EventContents';
import type { EventView } from './renderEventContent';

const view = (title: string, selected = false): EventView => ({
  kind: 'appointment',
  title,
  timeText: '10:00 - 11:00',
  lines: [],
  badges: [],
  horizontal: false,
  selected,
  unsaved: false,
  deleted: false,
  invalid: false,
  travel: null,
  texts: { unsaved: '', selected: '' },
});

/** An event's element as the calendar draws it: its body holds what the content gave. */
function drawn(contents: EventContents, id: string, views: Map<string, EventView>, inputsOf?: (id: string) => readonly unknown[]) {
  const body = document.createElement('div');
  body.className = 'ec-event-body';
  document.body.append(body);
  const given = contents.content(id, id, '10:00 - 11:00', () => views.get(id), inputsOf && (() => inputsOf(id)));
  if (given && 'domNodes' in given) body.replaceChildren(...given.domNodes);
  return body;
}

describe('EventContents.refresh', () => {
  it.each([
    ['a changed view gets new nodes in its element', 'B', true],
    ['an unchanged view keeps its nodes', 'A', false],
  ])('%s', (_name, title, replaced) => {
    const contents = new EventContents();
    const views = new Map([['e1', view('A')]]);
    const body = drawn(contents, 'e1', views);
    const before = body.firstChild;
    views.set('e1', view(title));
    contents.refresh((id) => views.get(id));
    expect(body.firstChild !== before).toBe(replaced);
    expect(body.childNodes).toHaveLength(1);
    expect(body.textContent).toContain(title);
    // The calendar asking again after the refresh gives nothing to replace.
    expect(contents.content('e1', 'e1', '10:00 - 11:00', () => views.get('e1'))).toEqual({});
  });

  it('an event not drawn at the refresh is asked again when drawn, and shows its new view', () => {
    const contents = new EventContents();
    const views = new Map([['e1', view('A')]]);
    const body = drawn(contents, 'e1', views);
    body.remove();
    views.set('e1', view('A', true));
    let asked = 0;
    contents.refresh((id) => (++asked, views.get(id)));
    expect(asked).toBe(0);
    const again = drawn(contents, 'e1', views);
    expect(again.querySelector('*')).not.toBeNull();
    expect(again.firstChild).not.toBe(body.firstChild);
  });
});

describe('EventContents.refresh with the views\' inputs', () => {
  // The range as the core answers it at each build: new objects, the same values but for one.
  const build = (titles: string[]) => JSON.parse(JSON.stringify(titles.map((title, i) => ({ id: `e${i}`, title, start: '2026-02-02T10:00' })))) as { id: string; title: string; start: string }[];

  it('a change of one appointment in a new build of the range asks for one view', () => {
    const contents = new EventContents();
    const byIdOf = (titles: string[]) => new Map(build(titles).map((e) => [e.id, e]));
    let byId = byIdOf(['A', 'B', 'C']);
    const viewOf = (id: string) => (byId.get(id) ? view(byId.get(id)!.title) : undefined);
    const inputsOf = (id: string) => eventViewInputs('context', byId.get(id)!, 'its record');
    const views = new Map([...byId.keys()].map((id) => [id, viewOf(id)!]));
    const bodies = [...byId.keys()].map((id) => drawn(contents, id, views, inputsOf));
    const before = bodies.map((b) => b.firstChild);

    byId = byIdOf(['A', 'B2', 'C']);
    const asked: string[] = [];
    contents.refresh((id) => (asked.push(id), viewOf(id)), inputsOf);
    expect(asked).toEqual(['e1']);
    expect(bodies.map((b, i) => b.firstChild === before[i])).toEqual([true, false, true]);
    expect(bodies[1]!.textContent).toContain('B2');

    // What is the same for all events changed: every one is asked.
    asked.length = 0;
    contents.refresh((id) => (asked.push(id), viewOf(id)), (id) => eventViewInputs('other context', byId.get(id)!, 'its record'));
    expect(asked).toEqual(['e0', 'e1', 'e2']);
  });

  it.each([
    ['the same fields in a new object', { id: 'e1', title: 'A' }, 'r', true],
    ['a field changed', { id: 'e1', title: 'B' }, 'r', false],
    ['an optional field added', { id: 'e1', title: 'A', lockedReasonKey: 'k' }, 'r', false],
    ['its record changed', { id: 'e1', title: 'A' }, 'r2', false],
  ])('the inputs of an event: %s', (_name, entry, record, same) => {
    const a = eventViewInputs('context', { id: 'e1', title: 'A' }, 'r');
    const b = eventViewInputs('context', entry, record);
    expect(a.length === b.length && a.every((v, i) => Object.is(v, b[i]))).toBe(same);
  });

  it('an event drawn without inputs is asked at every refresh', () => {
    const contents = new EventContents();
    const views = new Map([['e1', view('A')]]);
    drawn(contents, 'e1', views);
    let asked = 0;
    contents.refresh((id) => (++asked, views.get(id)), () => undefined);
    contents.refresh((id) => (++asked, views.get(id)), () => undefined);
    expect(asked).toBe(2);
  });
});

describe('EventContents: a view whose time alone changed', () => {
  // The dragged copy asked at each slot it passes, the dropped event at its new place.
  const at = (time: string, change: Partial<EventView> = {}): EventView => ({ ...view('A'), timeText: time, ...change });

  it.each([
    ['its time drawn: the same nodes, the new time shown', {}, at('11:00 - 12:00'), true, '11:00 - 12:00A'],
    ['with lines, no time drawn: the same nodes, as they were', { lines: ['Client', 'Ville'] }, at('11:00 - 12:00', { lines: ['Client', 'Ville'] }), true, 'ClientVille'],
    ['its title changed too: new nodes', {}, at('11:00 - 12:00', { title: 'B' }), false, '11:00 - 12:00B'],
  ])('%s', (_name, first, next, kept, shown) => {
    const contents = new EventContents();
    const body = document.createElement('div');
    const given = contents.content('e1', 'e1#preview', '10:00 - 11:00', () => at('10:00 - 11:00', first));
    body.replaceChildren(...(given as { domNodes: Node[] }).domNodes);
    document.body.append(body);
    const before = body.firstChild;
    const again = contents.content('e1', 'e1#preview', next.timeText, () => next);
    if (again && 'domNodes' in again) body.replaceChildren(...again.domNodes);
    expect(again).toEqual(kept ? {} : { domNodes: expect.any(Array) });
    expect(body.firstChild === before).toBe(kept);
    expect(body.querySelector('.planning-event-lines')?.textContent).toBe(shown);
    // Back at the first time: shown again, on the nodes it has now.
    const back = contents.content('e1', 'e1#preview', '10:00 - 11:00', () => at('10:00 - 11:00', first));
    expect(back).toEqual(kept ? {} : { domNodes: expect.any(Array) });
    body.remove();
  });

  it('a refresh that brings another time keeps the nodes and shows it', () => {
    const contents = new EventContents();
    const views = new Map([['e1', view('A')]]);
    const body = drawn(contents, 'e1', views);
    const before = body.firstChild;
    views.set('e1', at('14:00 - 15:00'));
    contents.refresh((id) => views.get(id));
    expect(body.firstChild).toBe(before);
    expect(body.querySelector('.planning-event-time')?.textContent).toBe('14:00 - 15:00');
  });
});
