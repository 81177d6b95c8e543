// How many unpinned tabs fit in the strip: 160 px each (never under 120), 4 px apart; the
// others are hidden and reached through the open-tabs menu.
import { type RefObject, useLayoutEffect, useMemo, useState } from 'react';
import type { TabDescriptor } from '../state/TabDescriptor';

export const TAB_WIDTH = 160;
export const TAB_MIN_WIDTH = 120;
export const TAB_GAP = 4;

/** The number of tabs a strip of that inner width shows. */
export function tabsThatFit(stripWidth: number): number {
  return Math.max(0, Math.floor((stripWidth + TAB_GAP) / (TAB_WIDTH + TAB_GAP)));
}

export interface TabStripLayout {
  visible: TabDescriptor[];
  hidden: TabDescriptor[];
  tabWidth: number;
}

export function useTabStripLayout(tabs: TabDescriptor[], strip: RefObject<HTMLElement | null>): TabStripLayout {
  const [width, setWidth] = useState<number | null>(null);
  useLayoutEffect(() => {
    const element = strip.current;
    if (!element) return;
    const measure = () => {
      const style = getComputedStyle(element);
      setWidth(element.clientWidth - parseFloat(style.paddingLeft || '0') - parseFloat(style.paddingRight || '0'));
    };
    measure();
    const observer = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(measure);
    observer?.observe(element);
    window.addEventListener('resize', measure);
    return () => {
      observer?.disconnect();
      window.removeEventListener('resize', measure);
    };
  }, [strip]);
  return useMemo(() => {
    const count = width === null ? tabs.length : tabsThatFit(width);
    return { visible: tabs.slice(0, count), hidden: tabs.slice(count), tabWidth: TAB_WIDTH };
  }, [tabs, width]);
}
