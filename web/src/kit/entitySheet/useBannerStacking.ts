import { type RefObject, useLayoutEffect, useState } from 'react';

// The one-row banner's spacing, as its classes draw it: the gap between its two sides and
// around the middle content (gap-4), between the tab buttons and the actions (gap-2 and a 1 px
// divider), between the commands and the standard actions (gap-1, a divider with mx-0.5), and
// inside each group of buttons (gap-1).
const SIDE_GAP = 16;
const TABS_TO_ACTIONS = 8 + 1 + 8;
export const COMMANDS_TO_STANDARD = 4 + 2 + 1 + 2 + 4;
const BUTTON_GAP = 4;
/** The title and subtitle are given up to 16rem before the banner takes a second row. */
const TITLE_ROOM = 256;
/** Room the one row must have to spare before a stacked banner goes back to it: no flicker at the edge. */
const HYSTERESIS = 8;

/** A group's width in one row: its buttons side by side (they keep their width when it wraps). */
export function rowWidth(group: Element | null): number {
  if (!group) return 0;
  const items = [...group.children].map((child) => child.getBoundingClientRect().width).filter((w) => w > 0);
  return items.reduce((sum, w) => sum + w, 0) + Math.max(0, items.length - 1) * BUTTON_GAP;
}

/** The width the banner's content needs on one row, in pixels. */
export function oneRowWidth(banner: HTMLElement): number {
  const texts = ['[data-sheet-title]', '[data-sheet-subtitle]'].map((s) => banner.querySelector(s)?.scrollWidth ?? 0);
  const left = Math.min(TITLE_ROOM, Math.max(...texts));
  const tabs = rowWidth(banner.querySelector('[role="tablist"]'));
  const commands = rowWidth(banner.querySelector('[data-sheet-commands]'));
  const standard = rowWidth(banner.querySelector('[data-sheet-standard]'));
  const actions = commands + standard + (commands > 0 && standard > 0 ? COMMANDS_TO_STANDARD : 0);
  const right = tabs + actions + (tabs > 0 && actions > 0 ? TABS_TO_ACTIONS : 0);
  const header = banner.querySelector('[data-sheet-header]');
  // With content in the middle, the two sides are columns of equal width.
  if (header) return header.getBoundingClientRect().width + 2 * SIDE_GAP + 2 * Math.max(left, right);
  return left + (right > 0 ? SIDE_GAP + right : 0);
}

function innerWidth(banner: HTMLElement): number {
  const style = getComputedStyle(banner);
  return banner.clientWidth - (parseFloat(style.paddingLeft) || 0) - (parseFloat(style.paddingRight) || 0);
}

/**
 * Whether the banner is too narrow for its title, tab buttons and actions on one row: it then
 * stacks them (title and standard actions, then the tab buttons and commands below). Measured
 * when the banner's width changes, when `content` changes, and at the end of a tab button's
 * label slide.
 */
export function useBannerStacking(banner: RefObject<HTMLElement | null>, content: readonly unknown[]): boolean {
  const [stacked, setStacked] = useState(false);
  useLayoutEffect(() => {
    const element = banner.current;
    if (!element) return;
    const measure = () => {
      const width = innerWidth(element);
      // Not laid out (a hidden tab): nothing to decide.
      if (element.clientWidth === 0) return;
      const needed = oneRowWidth(element);
      setStacked((was) => (was ? needed > width - HYSTERESIS : needed > width));
    };
    measure();
    const observer = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(measure);
    observer?.observe(element);
    element.addEventListener('transitionend', measure);
    return () => {
      observer?.disconnect();
      element.removeEventListener('transitionend', measure);
    };
    // The content that changes the widths measured.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, content);
  return stacked;
}
