import { AUTO_SCROLL_EDGE, AUTO_SCROLL_MAX_STEP } from './dragConstants';

/** The scroll step of one frame: faster the deeper the pointer is in a list's edge band. */
export function edgeScrollStep(rect: { top: number; bottom: number }, y: number): number {
  let speed = 0;
  if (y < rect.top + AUTO_SCROLL_EDGE) speed = -Math.ceil(((rect.top + AUTO_SCROLL_EDGE - y) / AUTO_SCROLL_EDGE) * AUTO_SCROLL_MAX_STEP);
  else if (y > rect.bottom - AUTO_SCROLL_EDGE)
    speed = Math.ceil(((y - (rect.bottom - AUTO_SCROLL_EDGE)) / AUTO_SCROLL_EDGE) * AUTO_SCROLL_MAX_STEP);
  return Math.max(-AUTO_SCROLL_MAX_STEP, Math.min(AUTO_SCROLL_MAX_STEP, speed));
}
