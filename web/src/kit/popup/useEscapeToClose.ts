import { useEffect, useRef } from 'react';

// The popups open now, the last opened on top. One listener, in the capture phase, so that
// Escape closes the popup before the dialog, sheet or field it opened from sees the key: a
// calendar opened in a dialog closes alone, and the date field under it keeps its date.
const open: { close: () => void }[] = [];

function onKeyDown(event: KeyboardEvent): void {
  if (event.key !== 'Escape' || event.defaultPrevented || event.isComposing || open.length === 0) return;
  event.preventDefault();
  event.stopPropagation();
  open[open.length - 1]!.close();
}

/** Calls `onClose` on Escape while `active`: the popup or menu closes as dialogs do. */
export function useEscapeToClose(active: boolean, onClose: () => void): void {
  const latest = useRef(onClose);
  latest.current = onClose;
  useEffect(() => {
    if (!active) return;
    const entry = { close: () => latest.current() };
    open.push(entry);
    if (open.length === 1) document.addEventListener('keydown', onKeyDown, true);
    return () => {
      const at = open.indexOf(entry);
      if (at >= 0) open.splice(at, 1);
      if (open.length === 0) document.removeEventListener('keydown', onKeyDown, true);
    };
  }, [active]);
}
