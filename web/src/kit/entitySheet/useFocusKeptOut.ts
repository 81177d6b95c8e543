// Keeps the focus out of a subtree the way `inert` does, without changing its style: giving
// `inert` up makes the browser compute the style of every element under it again (≈50 ms for a
// document's line table and its sidebar, in the frame that shows them), where this costs nothing
// until the focus tries to enter.
import { type RefObject, useEffect } from 'react';
import { tabbables } from '../dialogs/tabbables';

/**
 * The first element Tab reaches past `root` (forward) or before it (backward), in document
 * order; with none on that side, the page's first (or last) one, as the focus wraps around.
 */
function tabbableBeside(root: HTMLElement, forward: boolean): HTMLElement | null {
  const side = forward ? Node.DOCUMENT_POSITION_FOLLOWING : Node.DOCUMENT_POSITION_PRECEDING;
  const outside = tabbables(root.ownerDocument).filter((el) => !root.contains(el));
  const beside = outside.filter((el) => (root.compareDocumentPosition(el) & side) !== 0);
  const from = beside.length > 0 ? beside : outside;
  return (forward ? from[0] : from.at(-1)) ?? null;
}

/**
 * While `active`, nothing under `root` keeps the focus: Tab and Shift+Tab pass over it to what
 * lies beyond, a focus given by code or a click goes back to where it was, and what held it
 * when the subtree became closed loses it. The caller hides the subtree from assistive
 * technology itself (`aria-hidden`).
 */
export function useFocusKeptOut(root: RefObject<HTMLElement | null>, active: boolean): void {
  useEffect(() => {
    const element = root.current;
    if (!active || !element) return undefined;
    const held = element.ownerDocument.activeElement;
    if (held instanceof HTMLElement && element.contains(held)) held.blur();
    // The key that moves the focus runs its listeners before the focus moves: which way Tab went.
    let tab: 'forward' | 'backward' | null = null;
    let reset = 0;
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== 'Tab') return;
      tab = event.shiftKey ? 'backward' : 'forward';
      clearTimeout(reset);
      reset = window.setTimeout(() => {
        tab = null;
      });
    };
    const onFocusIn = (event: FocusEvent) => {
      const target = event.target;
      if (!(target instanceof HTMLElement)) return;
      const from = event.relatedTarget instanceof HTMLElement && !element.contains(event.relatedTarget) ? event.relatedTarget : null;
      const next = tab ? tabbableBeside(element, tab === 'forward') : from;
      if (next) next.focus();
      else target.blur();
    };
    const doc = element.ownerDocument;
    doc.addEventListener('keydown', onKeyDown, true);
    element.addEventListener('focusin', onFocusIn);
    return () => {
      clearTimeout(reset);
      doc.removeEventListener('keydown', onKeyDown, true);
      element.removeEventListener('focusin', onFocusIn);
    };
  }, [root, active]);
}
