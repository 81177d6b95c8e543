import '../testing/withDom';
import { Virtualizer, elementScroll, observeElementOffset } from '@tanstack/virtual-core';
import { afterEach, describe, expect, it } from 'vitest';
import { keepObservingReused, measureAfterLayout } from './observeRectAfterLayout';

/** A resize observer that records what it is asked to watch and reports only when told to. */
class RecordingObserver {
  static last: RecordingObserver | null = null;
  readonly calls: string[] = [];
  readonly watched = new Set<Element>();
  constructor(private readonly callback: ResizeObserverCallback) {
    RecordingObserver.last = this;
  }
  observe(target: Element) {
    this.calls.push(`observe ${(target as HTMLElement).id}`);
    this.watched.add(target);
  }
  unobserve(target: Element) {
    this.calls.push(`unobserve ${(target as HTMLElement).id}`);
    this.watched.delete(target);
  }
  disconnect() {
    this.watched.clear();
  }
  report(target: Element, height: number) {
    const entry = { target, borderBoxSize: [{ blockSize: height, inlineSize: 100 }] } as unknown as ResizeObserverEntry;
    this.callback([entry], this as unknown as ResizeObserver);
  }
}

const win = window as unknown as Record<string, unknown>;
const saved = { window: win.ResizeObserver, global: globalThis.ResizeObserver };
afterEach(() => {
  win.ResizeObserver = saved.window;
  globalThis.ResizeObserver = saved.global;
  document.body.replaceChildren();
});

/** A list of four rows a, b, c, d of 36 pixels estimated, all in range, and its row elements. */
function list() {
  win.ResizeObserver = RecordingObserver;
  globalThis.ResizeObserver = RecordingObserver as unknown as typeof ResizeObserver;
  const scroller = document.createElement('div');
  document.body.append(scroller);
  const keys = ['a', 'b', 'c', 'd'];
  const virtualizer = new Virtualizer<HTMLDivElement, HTMLElement>({
    count: keys.length,
    getScrollElement: () => scroller,
    estimateSize: () => 36,
    getItemKey: (index) => keys[index]!,
    measureElement: measureAfterLayout(() => 36),
    scrollToFn: elementScroll,
    observeElementRect: (_instance, onRect) => onRect({ width: 100, height: 400 }),
    observeElementOffset,
    initialRect: { width: 100, height: 400 },
  });
  virtualizer._willUpdate();
  const measure = keepObservingReused(virtualizer);
  /** Shows element `id` as the row at `index` and hands it to the list, as a row's ref does. */
  const show = (id: string, index: number) => {
    let element = document.getElementById(id);
    if (!element) {
      element = document.createElement('div');
      element.id = id;
      scroller.append(element);
    }
    element.dataset.index = String(index);
    measure(element);
    return element;
  };
  const observer = () => RecordingObserver.last!;
  const cached = () => Object.fromEntries([...virtualizer.elementsCache].map(([key, element]) => [key, element.id]));
  return { virtualizer, show, observer, cached };
}

describe('a row element passed to another row', () => {
  it('stays observed under its new row, also once its old row comes back or its new row already had an element', () => {
    const { show, observer, cached } = list();
    const first = show('first', 0);
    show('second', 1);
    expect(observer().calls).toEqual(['observe first', 'observe second']);
    observer().calls.length = 0;
    // Row a's element now shows row c: no new observation, and it is known as c's.
    show('first', 2);
    expect([observer().calls, cached()]).toEqual([[], { b: 'second', c: 'first' }]);
    // Row a comes back with an element of its own: the one showing c is still watched.
    show('third', 0);
    expect([observer().calls, observer().watched.has(first), cached()]).toEqual([['observe third'], true, { a: 'third', b: 'second', c: 'first' }]);
    observer().calls.length = 0;
    // Row b's element goes to row a, which has one: the library takes it over, and b is not
    // left pointing at it.
    show('second', 0);
    expect(observer().calls).toEqual(['unobserve third', 'observe second']);
    expect(cached()).toEqual({ a: 'second', c: 'first' });
  });

  it('gives its new row the size it was last reported with, which the observer does not report again', () => {
    const { virtualizer, show, observer } = list();
    const row = show('wrapped', 0);
    observer().report(row, 72);
    expect(virtualizer.itemSizeCache.get('a')).toBe(72);
    show('wrapped', 3);
    expect(virtualizer.itemSizeCache.get('d')).toBe(72);
    expect(virtualizer.getTotalSize()).toBe(72 + 36 + 36 + 72);
  });
});
