// Reordering the items of one row (or column) by dragging one along the axis: the others slide
// aside to show where it would go, and, when the caller allows it, the item can be dropped
// outside the window (a tab opens in a window of its own). Only a release commits: Escape and a
// pointer the system cancels put everything back.
import { useEffect, useRef } from 'react';
import './drag.css';
import { OUTSIDE_DISTANCE, REORDER_ACTIVATION_DISTANCE } from './dragConstants';
import { isInteractiveDragTarget } from './isInteractiveDragTarget';
import { startPointerDrag } from './startPointerDrag';
import { suppressNextClick } from './suppressNextClick';

export interface DragReorderOptions {
  /** The dragged item's key and the key of the item whose place it takes. */
  onReorder(draggedKey: string, targetKey: string): void;
  axis?: 'x' | 'y';
  activationDistance?: number;
  /** Called when the item is released outside the window. */
  onDropOutside?(draggedKey: string, release: PointerEvent): void;
  outsideDistance?: number;
}

const DRAGGED = 'dnd-axis-dragged';
const DRAGGING = 'dnd-axis-dragging';
const OUTSIDE = 'dnd-axis-outside';
const GHOST = 'dnd-axis-ghost';

const keyOf = (el: HTMLElement) => el.dataset.dndItem ?? '';

function outsideWindow(x: number, y: number): boolean {
  return x < 0 || y < 0 || x >= window.innerWidth || y >= window.innerHeight;
}

export function useDragReorder(container: HTMLElement | null, options: DragReorderOptions): void {
  const latest = useRef(options);
  latest.current = options;

  useEffect(() => {
    if (container === null) return;
    let waiting: (() => void) | null = null;
    let endRunning: (() => void) | null = null;

    const press = (event: PointerEvent) => {
      if (event.button !== 0 || endRunning !== null) return;
      const target = event.target instanceof Element ? event.target : null;
      const item = target?.closest<HTMLElement>('[data-dnd-item]') ?? null;
      if (item === null || !container.contains(item) || isInteractiveDragTarget(target, item)) return;
      waiting?.();
      waiting = startPointerDrag(event, {
        distance: latest.current.activationDistance ?? REORDER_ACTIVATION_DISTANCE,
        onActivate: (activation) => {
          waiting = null;
          endRunning = begin(item, event, activation);
        },
      });
    };

    function begin(dragged: HTMLElement, pressEvent: PointerEvent, activation: PointerEvent): () => void {
      const { axis = 'x', outsideDistance = OUTSIDE_DISTANCE } = latest.current;
      const horizontal = axis === 'x';
      const pointerId = pressEvent.pointerId;
      const along = (e: { clientX: number; clientY: number }) => (horizontal ? e.clientX : e.clientY);
      const items = [...container!.querySelectorAll<HTMLElement>('[data-dnd-item]')];
      const from = items.indexOf(dragged);
      const rects = items.map((el) => el.getBoundingClientRect());
      const start = (r: DOMRect) => (horizontal ? r.left : r.top);
      const end = (r: DOMRect) => (horizontal ? r.right : r.bottom);
      const centres = rects.map((r) => (start(r) + end(r)) / 2);
      const gap = rects.length > 1 ? Math.max(0, start(rects[1]!) - end(rects[0]!)) : 0;
      const draggedRect = rects[from]!;
      const slot = end(draggedRect) - start(draggedRect) + gap;
      const origin = along(pressEvent);
      const grab = { x: pressEvent.clientX - draggedRect.left, y: pressEvent.clientY - draggedRect.top };
      let index = from;
      let ghost: HTMLElement | null = null;

      dragged.classList.add(DRAGGED);
      document.body.classList.add(DRAGGING);
      try {
        dragged.setPointerCapture(pointerId);
      } catch {
        // A pointer that cannot be captured still drags through the window's listeners.
      }

      const translate = (el: HTMLElement, by: number) => {
        el.style.transform = by === 0 ? '' : horizontal ? `translateX(${by}px)` : `translateY(${by}px)`;
      };
      const shiftOthers = () => {
        items.forEach((el, j) => {
          if (j === from) return;
          const shift = index > from && j > from && j <= index ? -slot : index < from && j >= index && j < from ? slot : 0;
          translate(el, shift);
        });
      };
      const isOutside = (e: PointerEvent) => {
        if (latest.current.onDropOutside === undefined) return false;
        if (outsideWindow(e.clientX, e.clientY)) return true;
        const r = container!.getBoundingClientRect();
        return horizontal
          ? e.clientY < r.top - outsideDistance || e.clientY > r.bottom + outsideDistance
          : e.clientX < r.left - outsideDistance || e.clientX > r.right + outsideDistance;
      };
      const placeGhost = (e: PointerEvent) => {
        if (ghost !== null) ghost.style.transform = `translate(${e.clientX - grab.x}px, ${e.clientY - grab.y}px)`;
      };
      const goOutside = (e: PointerEvent) => {
        index = from;
        items.forEach((el) => translate(el, 0));
        dragged.style.visibility = 'hidden';
        const copy = dragged.cloneNode(true) as HTMLElement;
        copy.removeAttribute('data-dnd-item');
        copy.classList.remove(DRAGGED);
        copy.style.transform = '';
        copy.style.visibility = '';
        copy.style.width = `${draggedRect.width}px`;
        copy.style.height = `${draggedRect.height}px`;
        ghost = document.createElement('div');
        ghost.className = GHOST;
        ghost.dataset.testid = 'dnd-axis-ghost';
        ghost.appendChild(copy);
        document.body.appendChild(ghost);
        document.body.classList.add(OUTSIDE);
        placeGhost(e);
      };
      const comeBack = () => {
        ghost?.remove();
        ghost = null;
        dragged.style.visibility = '';
        document.body.classList.remove(OUTSIDE);
      };
      const move = (e: PointerEvent) => {
        if (e.pointerId !== pointerId) return;
        e.preventDefault();
        const outside = isOutside(e);
        if (outside && ghost === null) goOutside(e);
        else if (!outside && ghost !== null) comeBack();
        if (ghost !== null) {
          placeGhost(e);
          return;
        }
        const delta = along(e) - origin;
        translate(dragged, delta);
        const moved = centres[from]! + delta;
        let next = 0;
        centres.forEach((c, j) => {
          if (j !== from && c < moved) next += 1;
        });
        if (next !== index) {
          index = next;
          shiftOthers();
        }
      };
      const finish = () => {
        window.removeEventListener('pointermove', move, true);
        window.removeEventListener('pointerup', release, true);
        window.removeEventListener('pointercancel', cancel, true);
        window.removeEventListener('keydown', key, true);
        try {
          dragged.releasePointerCapture(pointerId);
        } catch {
          // Already released.
        }
        comeBack();
        items.forEach((el) => translate(el, 0));
        dragged.classList.remove(DRAGGED);
        document.body.classList.remove(DRAGGING);
        suppressNextClick();
        endRunning = null;
      };
      const release = (e: PointerEvent) => {
        if (e.pointerId !== pointerId) return;
        const wasOutside = ghost !== null;
        const finalIndex = index;
        finish();
        const { onReorder, onDropOutside } = latest.current;
        if (wasOutside) {
          if (outsideWindow(e.clientX, e.clientY)) onDropOutside?.(keyOf(dragged), e);
        } else if (finalIndex !== from) {
          onReorder(keyOf(dragged), keyOf(items[finalIndex]!));
        }
      };
      const cancel = (e: PointerEvent) => {
        if (e.pointerId === pointerId) finish();
      };
      const key = (e: KeyboardEvent) => {
        if (e.key === 'Escape') finish();
      };
      window.addEventListener('pointermove', move, true);
      window.addEventListener('pointerup', release, true);
      window.addEventListener('pointercancel', cancel, true);
      window.addEventListener('keydown', key, true);
      move(activation);
      return finish;
    }

    container.addEventListener('pointerdown', press);
    return () => {
      container.removeEventListener('pointerdown', press);
      waiting?.();
      endRunning?.();
    };
  }, [container]);
}
