import type { Rect, Virtualizer } from '@tanstack/react-virtual';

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
  return (element: T, entry: ResizeObserverEntry | undefined, instance: Virtualizer<S, T>): number => {
    const box = entry?.borderBoxSize?.[0];
    if (entry) {
      const size = box ? Math.round(box.blockSize) : Math.round(element.getBoundingClientRect().height);
      onReported?.(size);
      return size;
    }
    if (typeof ResizeObserver === 'undefined') return Math.round(element.getBoundingClientRect().height);
    const index = instance.indexFromElement(element);
    return instance.itemSizeCache.get(instance.options.getItemKey(index)) ?? estimate(index);
  };
}
