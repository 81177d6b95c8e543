import { type PointerEvent as ReactPointerEvent, type RefObject, useCallback, useEffect, useRef, useState } from 'react';
import type { BoardItemKey } from '../state/boardTypes';

export interface BandRect {
  left: number;
  top: number;
  width: number;
  height: number;
}

export interface ItemRect extends BandRect {
  key: BoardItemKey;
}

interface Pressed {
  pointerId: number;
  x: number;
  y: number;
  additive: boolean;
  active: boolean;
}

function intersects(a: BandRect, b: BandRect): boolean {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height && b.top < a.top + a.height;
}

/**
 * The selection band: a press on the empty grid that travels 5 px draws a rectangle, and every
 * item it touches is selected (added to the selection when Ctrl or Cmd is held). Rectangles
 * are in the grid's own coordinates.
 */
export function useSelectionBand(
  gridRef: RefObject<HTMLElement | null>,
  itemRects: () => ItemRect[],
  onSelect: (keys: BoardItemKey[], additive: boolean) => void,
) {
  const [band, setBand] = useState<BandRect | null>(null);
  const pressed = useRef<Pressed | null>(null);
  const latest = useRef({ itemRects, onSelect });
  latest.current = { itemRects, onSelect };

  useEffect(() => {
    const local = (event: PointerEvent) => {
      const r = gridRef.current!.getBoundingClientRect();
      return { x: event.clientX - r.left, y: event.clientY - r.top };
    };
    const move = (event: PointerEvent) => {
      const p = pressed.current;
      if (p === null || event.pointerId !== p.pointerId || gridRef.current === null) return;
      const at = local(event);
      if (!p.active && Math.abs(at.x - p.x) + Math.abs(at.y - p.y) < 5) return;
      p.active = true;
      const rect = { left: Math.min(p.x, at.x), top: Math.min(p.y, at.y), width: Math.abs(at.x - p.x), height: Math.abs(at.y - p.y) };
      setBand(rect);
      latest.current.onSelect(
        latest.current.itemRects().filter((i) => intersects(rect, i)).map((i) => i.key),
        p.additive,
      );
    };
    const end = (event: PointerEvent) => {
      if (pressed.current === null || event.pointerId !== pressed.current.pointerId) return;
      pressed.current = null;
      setBand(null);
    };
    window.addEventListener('pointermove', move);
    window.addEventListener('pointerup', end);
    window.addEventListener('pointercancel', end);
    return () => {
      window.removeEventListener('pointermove', move);
      window.removeEventListener('pointerup', end);
      window.removeEventListener('pointercancel', end);
    };
  }, [gridRef]);

  const beginBand = useCallback(
    (event: ReactPointerEvent<HTMLElement>) => {
      if (event.button !== 0 || event.target !== event.currentTarget || gridRef.current === null) return;
      const r = gridRef.current.getBoundingClientRect();
      pressed.current = {
        pointerId: event.pointerId,
        x: event.clientX - r.left,
        y: event.clientY - r.top,
        additive: event.ctrlKey || event.metaKey,
        active: false,
      };
    },
    [gridRef],
  );

  return { band, beginBand };
}
