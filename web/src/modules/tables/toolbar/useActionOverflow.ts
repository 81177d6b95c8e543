import { type RefObject, useLayoutEffect, useRef, useState } from 'react';
import { flushSync } from 'react-dom';
import { ACTION_SPACING, computeHiddenActions, type FoldableAction } from './computeHiddenActions';
import { OVERFLOW_MENU_ID } from './OVERFLOW_MENU_ID';
import { stripAvailableWidth } from './stripAvailableWidth';

const sameList = (a: readonly string[], b: readonly string[]) => a.length === b.length && a.every((x, i) => x === b[i]);

/**
 * The ids of the actions folded into the overflow menu. Each action's width is measured the
 * first time it is rendered and kept, so folding needs no second layout pass.
 */
export function useActionOverflow(stripRef: RefObject<HTMLElement | null>, actions: readonly (FoldableAction & { group: string })[]): string[] {
  const widths = useRef(new Map<string, number>());
  const dividerWidth = useRef(5);
  const [hidden, setHidden] = useState<string[]>([]);
  const latest = useRef(actions);
  latest.current = actions;
  const recompute = useRef(() => undefined as void);
  recompute.current = () => {
    const strip = stripRef.current;
    if (!strip) return;
    for (const wrapper of Array.from(strip.querySelectorAll<HTMLElement>('[data-action-id]'))) {
      const width = wrapper.getBoundingClientRect().width;
      if (width > 0) widths.current.set(wrapper.getAttribute('data-action-id')!, width);
    }
    const overflowCost = (widths.current.get(OVERFLOW_MENU_ID) ?? 32) + ACTION_SPACING;
    // The dividers between groups take room too. They are counted over all the actions, not
    // the ones shown, so that folding cannot change its own answer.
    const divider = strip.querySelector<HTMLElement>('[data-action-divider]');
    if (divider) {
      const style = getComputedStyle(divider);
      dividerWidth.current = divider.getBoundingClientRect().width + (parseFloat(style.marginLeft) || 0) + (parseFloat(style.marginRight) || 0);
    }
    const all = latest.current;
    let boundaries = 0;
    for (let i = 1; i < all.length; i++) if (all[i]!.group !== all[i - 1]!.group) boundaries++;
    const dividers = boundaries * (dividerWidth.current + ACTION_SPACING);
    const next = computeHiddenActions(all, (id) => widths.current.get(id), stripAvailableWidth(strip) - dividers, overflowCost);
    setHidden((current) => (sameList(current, next) ? current : next));
  };
  // Measured when a frame's layout is done, where reading sizes costs nothing: the observer
  // tells of the banner, its other children and every action as they are first laid out and
  // whenever their size changes. Measured in React's commit, each render forced a layout of the
  // whole page (a list's first rows land in the same task as the toolbar's render). The fold is
  // drawn before that frame is painted.
  const observer = useRef<ResizeObserver | null>(null);
  useLayoutEffect(() => {
    if (typeof ResizeObserver === 'undefined') return undefined;
    // A strip in a tab left for another has no box: every size reads 0 and everything would
    // fold, to unfold when the tab comes back (the toolbar rendered twice per switch, its
    // buttons made anew). The fold it had is kept; the observer reports again once it is shown.
    observer.current = new ResizeObserver(() => {
      if (stripRef.current?.getClientRects().length === 0) return;
      flushSync(() => recompute.current());
    });
    return () => observer.current?.disconnect();
  }, []);
  useLayoutEffect(() => {
    const parent = stripRef.current?.parentElement;
    const watch = observer.current;
    if (!parent || !watch) return;
    watch.observe(parent);
    for (const child of Array.from(parent.children)) if (child !== stripRef.current) watch.observe(child);
    for (const wrapper of Array.from(stripRef.current!.querySelectorAll('[data-action-id]'))) watch.observe(wrapper);
  });
  // Without an observer (a test's document), whenever the set of actions changes.
  const shape = actions.map((a) => a.id).join('\n');
  useLayoutEffect(() => {
    if (typeof ResizeObserver === 'undefined') recompute.current();
  }, [shape]);
  return hidden;
}
