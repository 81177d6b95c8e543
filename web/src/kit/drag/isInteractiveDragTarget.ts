import { INTERACTIVE_DRAG_EXCLUSIONS } from './dragConstants';

/** Whether the press landed on a control between the pressed element and its item (excluded). */
export function isInteractiveDragTarget(target: EventTarget | null, item: Element): boolean {
  for (let el = target instanceof Element ? target : null; el !== null && el !== item; el = el.parentElement) {
    if (el.matches(INTERACTIVE_DRAG_EXCLUSIONS)) return true;
  }
  return false;
}
