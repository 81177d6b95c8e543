// A press becomes a drag only once the pointer has moved far enough; before that a release or
// a cancellation leaves it a plain click.

export interface PointerDragStart {
  distance: number;
  onActivate(move: PointerEvent): void;
}

interface Press {
  pointerId: number;
  clientX: number;
  clientY: number;
}

/** Waits for the pressed pointer to move `distance` px; answers a function that stops waiting. */
export function startPointerDrag(press: Press, { distance, onActivate }: PointerDragStart): () => void {
  const { pointerId, clientX: x0, clientY: y0 } = press;
  const stop = () => {
    window.removeEventListener('pointermove', move, true);
    window.removeEventListener('pointerup', stop, true);
    window.removeEventListener('pointercancel', stop, true);
  };
  const move = (event: PointerEvent) => {
    if (event.pointerId !== pointerId) return;
    if (Math.hypot(event.clientX - x0, event.clientY - y0) < distance) return;
    stop();
    onActivate(event);
  };
  window.addEventListener('pointermove', move, true);
  window.addEventListener('pointerup', stop, true);
  window.addEventListener('pointercancel', stop, true);
  return stop;
}
