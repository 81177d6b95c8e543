import type { Key, Rect, Virtualizer } from '@tanstack/react-virtual';

/**
 * A virtual list's scroll area size as the resize observer reports it, after the frame's
 * layout. The library's own observer reads it from the element as the list mounts, which
 * forces a style and layout of the whole new content in the middle of React's commit (and
 * the frame then styles it again); until the first report the list counts as its
 * `initialRect`.
 */
export function observeRectAfterLayout<S extends Element, T extends Element>(instance: Virtualizer<S, T>, onRect: (rect: Rect) => void): (() => void) | undefined {
  const element = instance.scrollElement;
  if (!element) return undefined;
  const read = () => onRect({ width: element.clientWidth, height: element.clientHeight });
  // Without an observer (a test's document) nothing would report it later: read it now.
  if (typeof ResizeObserver === 'undefined') {
    read();
    return () => {};
  }
  const observer = new ResizeObserver(read);
  observer.observe(element, { box: 'content-box' });
  return () => observer.disconnect();
}

/**
 * An item's size from the resize observer's report, never read from the element as it
 * mounts (which would force a layout in the middle of the commit): an item not reported yet
 * counts as its last known size, else `estimate`. Without an observer it is read at once.
 * `onReported` hears each size the observer reports.
 */
export function measureAfterLayout<S extends Element, T extends Element>(estimate: (index: number) => number, onReported?: (size: number) => void) {
  // An element the observer keeps watching while it passes to another item is reported again
  // only if its size changes: until then the new item is the size it was last reported with.
  const reported = new WeakMap<T, number>();
  return (element: T, entry: ResizeObserverEntry | undefined, instance: Virtualizer<S, T>): number => {
    const box = entry?.borderBoxSize?.[0];
    if (entry) {
      const size = box ? Math.round(box.blockSize) : Math.round(element.getBoundingClientRect().height);
      reported.set(element, size);
      onReported?.(size);
      return size;
    }
    if (typeof ResizeObserver === 'undefined') return Math.round(element.getBoundingClientRect().height);
    const index = instance.indexFromElement(element);
    return reported.get(element) ?? instance.itemSizeCache.get(instance.options.getItemKey(index)) ?? estimate(index);
  };
}

/**
 * The virtual list's `measureElement`, for items whose elements pass from one item to another
 * (a reused row): the library forgets such an element under its old key and observes it again
 * under the new one, and each new observation costs an `observe` call and a report after the
 * next layout. Here the element moves to its new key while the observer goes on watching it
 * (it reports the element again if the new item's size differs); the list's own call then
 * finds it already known. An element whose new key has an element of its own is left to the
 * library, which observes it anew.
 */
export function keepObservingReused<S extends Element, T extends Element>(instance: Virtualizer<S, T>): (element: T | null) => void {
  const keyOf = new WeakMap<T, Key>();
  return (element) => {
    if (element?.isConnected && typeof ResizeObserver !== 'undefined') {
      const index = instance.indexFromElement(element);
      const key = instance.options.getItemKey(index);
      const before = keyOf.get(element);
      const cache = instance.elementsCache;
      if (before !== undefined && before !== key && cache.get(before) === element) {
        // Never left under its old key: when that item comes back with an element of its
        // own, the library would stop observing this one, which by then shows another item.
        cache.delete(before);
        if (!cache.has(key)) cache.set(key, element);
      }
      keyOf.set(element, key);
    }
    instance.measureElement(element);
  };
}

/**
 * Makes `instance` draw a scroll step whose shown items are all drawn already (`drawn`, the
 * first and last index of the items drawn, null when none) with `defer`, instead of in the
 * scroll event: the library draws every step in the event (React's synchronous render), where
 * a step that changes items then does its render, layout, paint and layerize in one frame;
 * apart, they fall in two, the items it brings being drawn a frame later, in the overscan. A
 * step that shows items not drawn (a jump, a long fling) is still drawn in the event, so no
 * frame shows the list without its items. `defer` runs the draw it is given once, later.
 */
export function deferCoveredSteps<S extends Element, T extends Element>(
  instance: Virtualizer<S, T>,
  drawn: () => { first: number; last: number } | null,
  defer: (draw: () => void) => void,
): void {
  // The list's own notification of a change (private in its types), which its scroll listener
  // calls with `sync` while the list scrolls.
  const list = instance as unknown as { notify: (sync: boolean) => void };
  const notify = list.notify;
  const draw = () => notify(false);
  list.notify = (sync: boolean) => {
    const shown = instance.range;
    const last = drawn();
    if (sync && shown && last && shown.startIndex >= last.first && shown.endIndex <= last.last) defer(draw);
    else notify(sync);
  };
}
