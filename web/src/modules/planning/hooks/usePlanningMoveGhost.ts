// Move mode's ghost: a rectangle that follows the pointer over the calendar's grid, snapped to
// the slot lane under it, as long as the selected appointment (one slot without a duration), inset
// 3 px from the column's edges; hidden once the pointer leaves the grid. Drawn at most once per
// animation frame, from the grid cell under the pointer.
import { useEffect } from 'react';

const INSET_PX = 3;

export function usePlanningMoveGhost(container: HTMLElement | null, active: boolean, spanSlots: number, horizontal: boolean): void {
  useEffect(() => {
    if (!container || !active) return;
    const ghost = document.createElement('div');
    ghost.className = 'planning-move-ghost';
    ghost.dataset.moveGhost = '';
    ghost.hidden = true;
    document.body.appendChild(ghost);
    let frame = 0;
    let pointer: { x: number; y: number } | null = null;

    const draw = () => {
      frame = 0;
      const cell = pointer ? document.elementsFromPoint(pointer.x, pointer.y).find((el) => el.matches('.ec-body .ec-day')) : undefined;
      if (!pointer || !cell) {
        ghost.hidden = true;
        return;
      }
      const box = cell.getBoundingClientRect();
      const style = getComputedStyle(cell);
      const slot = parseFloat(style.getPropertyValue(horizontal ? '--ec-slot-width' : '--ec-slot-height'));
      if (!(slot > 0)) {
        ghost.hidden = true;
        return;
      }
      const length = Math.max(1, spanSlots) * slot;
      if (horizontal) {
        const index = Math.floor((pointer.x - box.left) / slot);
        Object.assign(ghost.style, { left: `${box.left + index * slot}px`, top: `${box.top + INSET_PX}px`, width: `${length}px`, height: `${Math.max(0, box.height - 2 * INSET_PX)}px` });
      } else {
        const index = Math.floor((pointer.y - box.top) / slot);
        Object.assign(ghost.style, { left: `${box.left + INSET_PX}px`, top: `${box.top + index * slot}px`, width: `${Math.max(0, box.width - 2 * INSET_PX)}px`, height: `${length}px` });
      }
      ghost.hidden = false;
    };
    const schedule = () => {
      if (!frame) frame = requestAnimationFrame(draw);
    };
    const move = (e: PointerEvent) => {
      pointer = { x: e.clientX, y: e.clientY };
      schedule();
    };
    const leave = () => {
      pointer = null;
      schedule();
    };
    container.addEventListener('pointermove', move);
    container.addEventListener('pointerleave', leave);
    container.addEventListener('scroll', schedule, true);
    return () => {
      container.removeEventListener('pointermove', move);
      container.removeEventListener('pointerleave', leave);
      container.removeEventListener('scroll', schedule, true);
      if (frame) cancelAnimationFrame(frame);
      ghost.remove();
    };
  }, [container, active, spanSlots, horizontal]);
}
