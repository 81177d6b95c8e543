import { FLUSH_PENDING_EDITS_EVENT } from './FLUSH_PENDING_EDITS_EVENT';

/**
 * Commits the edit in progress before a save, synchronously: the focused input, text area or
 * content-editable element is blurred (its control commits on blur) and focused again
 * without scrolling; then "vorlane:flush-pending-edits" is sent with {tabId}, where the
 * editable tables commit their open cell editor.
 */
export function flushPendingEdits(tabId: string | null | undefined): void {
  const active = document.activeElement;
  if (
    active instanceof HTMLElement &&
    (active instanceof HTMLInputElement ||
      active instanceof HTMLTextAreaElement ||
      active.getAttribute('contenteditable') === 'true')
  ) {
    active.blur();
    active.focus({ preventScroll: true });
  }
  document.dispatchEvent(new CustomEvent(FLUSH_PENDING_EDITS_EVENT, { detail: { tabId: tabId ?? null } }));
}
