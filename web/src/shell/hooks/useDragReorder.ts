// Reordering by dragging: the drag starts after 8 px; releasing over another item of the same
// list moves the dragged item there; releasing outside the window hands the item to `onDropOutside`.
import { type PointerEvent as ReactPointerEvent, useRef, useState } from 'react';

const THRESHOLD = 8;

export interface DragReorder {
  draggingId: string | null;
  overId: string | null;
  onPointerDown(id: string, event: ReactPointerEvent): void;
  /** True right after a drag, so the click that ends it does not select. */
  wasDragged(): boolean;
}

export function useDragReorder(
  itemAttribute: string,
  onReorder: (movedId: string, targetId: string) => void,
  onDropOutside?: (id: string, event: PointerEvent) => void,
): DragReorder {
  const [draggingId, setDragging] = useState<string | null>(null);
  const [overId, setOver] = useState<string | null>(null);
  const dragged = useRef(false);

  const onPointerDown = (id: string, event: ReactPointerEvent) => {
    if (event.button !== 0) return;
    const startX = event.clientX;
    const startY = event.clientY;
    let active = false;
    dragged.current = false;
    const itemAt = (e: PointerEvent) => {
      const element = document.elementFromPoint(e.clientX, e.clientY)?.closest(`[${itemAttribute}]`);
      return element?.getAttribute(itemAttribute) ?? null;
    };
    const move = (e: PointerEvent) => {
      if (!active && Math.hypot(e.clientX - startX, e.clientY - startY) < THRESHOLD) return;
      active = true;
      setDragging(id);
      setOver(itemAt(e));
    };
    const up = (e: PointerEvent) => {
      window.removeEventListener('pointermove', move);
      window.removeEventListener('pointerup', up);
      setDragging(null);
      setOver(null);
      if (!active) return;
      dragged.current = true;
      setTimeout(() => (dragged.current = false), 0);
      const outside = e.clientX < 0 || e.clientY < 0 || e.clientX > window.innerWidth || e.clientY > window.innerHeight;
      if (outside) {
        onDropOutside?.(id, e);
        return;
      }
      const target = itemAt(e);
      if (target && target !== id) onReorder(id, target);
    };
    window.addEventListener('pointermove', move);
    window.addEventListener('pointerup', up);
  };

  return { draggingId, overId, onPointerDown, wasDragged: () => dragged.current };
}
