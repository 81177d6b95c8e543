import { type RefObject, useLayoutEffect, useRef, useState } from 'react';
import { tabbables } from './tabbables';

/** The modal opened last is the one on top: the boxes stack in the order they were mounted. */
function isTopmost(panel: HTMLElement): boolean {
  const modals = document.querySelectorAll('[role="dialog"][aria-modal="true"]');
  return modals[modals.length - 1] === panel;
}

/**
 * The keyboard of a modal panel: the focus moves in when it opens (to its `autoFocus` control,
 * else its first one), Tab and Shift+Tab stay inside while it is the modal on top, Escape
 * calls `onEscape` (the dialog's cancel, when it has one), and the focus goes back to what
 * held it before when the panel goes away.
 */
export function useModalFocus(panel: RefObject<HTMLElement | null>, onEscape?: () => void): void {
  // Read while rendering, before `autoFocus` moves the focus into the panel.
  const [opener] = useState(() => (document.activeElement instanceof HTMLElement && document.activeElement !== document.body ? document.activeElement : null));
  const escape = useRef(onEscape);
  escape.current = onEscape;
  useLayoutEffect(() => {
    const root = panel.current;
    if (!root) return;
    if (!root.contains(document.activeElement)) (root.querySelector<HTMLElement>('[autofocus]') ?? tabbables(root)[0] ?? root).focus();
    const onKeyDown = (event: KeyboardEvent) => {
      // What handled the key inside the panel (a list closing, an editor) wins.
      if (event.defaultPrevented || !isTopmost(root)) return;
      if (event.key === 'Escape' && escape.current) {
        event.preventDefault();
        escape.current();
        return;
      }
      if (event.key !== 'Tab') return;
      const items = tabbables(root);
      if (items.length === 0) {
        event.preventDefault();
        return;
      }
      const first = items[0]!;
      const last = items[items.length - 1]!;
      const active = document.activeElement;
      const outside = !root.contains(active);
      if (event.shiftKey && (outside || active === first)) {
        event.preventDefault();
        last.focus();
      } else if (!event.shiftKey && (outside || active === last)) {
        event.preventDefault();
        first.focus();
      }
    };
    document.addEventListener('keydown', onKeyDown);
    return () => {
      document.removeEventListener('keydown', onKeyDown);
      if (opener?.isConnected) opener.focus();
    };
    // The panel's element and its opener are fixed for its life.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);
}
