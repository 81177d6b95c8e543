import { edgeScrollStep } from './edgeScrollStep';

export interface EdgeAutoScroller {
  /** The list under the pointer (or none) and the pointer's y. */
  update(list: HTMLElement | null, pointerY: number): void;
  stop(): void;
}

/** Scrolls a list while the pointer stays near its top or bottom edge, one step a frame. */
export function createEdgeAutoScroller(): EdgeAutoScroller {
  let list: HTMLElement | null = null;
  let y = 0;
  let frame: number | null = null;
  const cancel = () => {
    if (frame !== null) cancelAnimationFrame(frame);
    frame = null;
  };
  const tick = () => {
    frame = null;
    if (list === null) return;
    const step = edgeScrollStep(list.getBoundingClientRect(), y);
    if (step === 0) return;
    list.scrollTop += step;
    frame = requestAnimationFrame(tick);
  };
  return {
    update(next, pointerY) {
      list = next;
      y = pointerY;
      if (list === null) cancel();
      else if (frame === null) frame = requestAnimationFrame(tick);
    },
    stop() {
      list = null;
      cancel();
    },
  };
}
