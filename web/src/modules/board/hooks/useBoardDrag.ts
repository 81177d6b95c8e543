import { type PointerEvent as ReactPointerEvent, type RefObject, useCallback, useEffect, useRef, useState } from 'react';
import type { BoardItemKey, DragSource, DropTarget, GridMetrics, TileSpan } from '../state/boardTypes';

/** What is being moved: the pressed item and, for a group, every selected item with it. */
export interface BoardDragItem {
  key: BoardItemKey;
  keys: BoardItemKey[];
  source: DragSource;
  span: TileSpan;
}

export interface BoardDragState {
  item: BoardDragItem;
  /** The ghost's top-left corner, in window coordinates. */
  left: number;
  top: number;
  width: number;
  height: number;
  target: DropTarget | null;
}

/** Travel (horizontal plus vertical) before a press becomes a drag; a shorter press is a click. */
const DRAG_THRESHOLD = 5;

interface Pressed {
  item: BoardDragItem;
  pointerId: number;
  startX: number;
  startY: number;
  offsetX: number;
  offsetY: number;
  width: number;
  height: number;
  dragging: boolean;
}

function containsPoint(element: Element | null, x: number, y: number): boolean {
  if (element === null) return false;
  const r = element.getBoundingClientRect();
  return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

function isModuleMove(item: BoardDragItem): boolean {
  return !item.key.startsWith('box:') && item.keys.some((k) => k.startsWith('module:'));
}

/**
 * Pointer drag of the board's items (primary button only, no drag-and-drop API): the ghost
 * follows the pointer at its grab offset, the target is the toolbox, a box (for modules), or
 * the grid cell nearest to the ghost's top-left corner; releasing over a target drops there.
 * A press that never travelled 5 px stays a click, and `wasDragged` tells the click handler
 * that ends a real drag to ignore it.
 */
export function useBoardDrag(options: {
  gridRef: RefObject<HTMLElement | null>;
  toolboxRef: RefObject<HTMLElement | null>;
  metrics: GridMetrics | null;
  onDrop: (item: BoardDragItem, target: DropTarget) => void;
}) {
  const [drag, setDrag] = useState<BoardDragState | null>(null);
  const pressed = useRef<Pressed | null>(null);
  const dragged = useRef(false);
  const latest = useRef(options);
  latest.current = options;

  const targetAt = useCallback((p: Pressed, x: number, y: number): DropTarget | null => {
    const { gridRef, toolboxRef, metrics } = latest.current;
    if (containsPoint(toolboxRef.current, x, y)) return { toolbox: true };
    if (isModuleMove(p.item)) {
      const hit = document.elementsFromPoint(x, y).find((e) => e instanceof HTMLElement && e.dataset.boxDrop !== undefined);
      if (hit instanceof HTMLElement && !p.item.keys.includes(`box:${hit.dataset.boxDrop}`)) return { box: hit.dataset.boxDrop! };
    }
    const grid = gridRef.current;
    if (grid === null || metrics === null || !containsPoint(grid, x, y)) return null;
    const r = grid.getBoundingClientRect();
    const gx = x - p.offsetX - r.left;
    const gy = y - p.offsetY - r.top;
    const col = Math.min(Math.max(0, Math.round(gx / (metrics.cellWidth + metrics.gap))), Math.max(0, metrics.columns - p.item.span.cols));
    const row = Math.max(0, Math.round(gy / (metrics.cellHeight + metrics.gap)));
    return { col, row };
  }, []);

  useEffect(() => {
    const move = (event: PointerEvent) => {
      const p = pressed.current;
      if (p === null || event.pointerId !== p.pointerId) return;
      if (!p.dragging) {
        if (Math.abs(event.clientX - p.startX) + Math.abs(event.clientY - p.startY) < DRAG_THRESHOLD) return;
        p.dragging = true;
      }
      event.preventDefault();
      setDrag({
        item: p.item,
        left: event.clientX - p.offsetX,
        top: event.clientY - p.offsetY,
        width: p.width,
        height: p.height,
        target: targetAt(p, event.clientX, event.clientY),
      });
    };
    const up = (event: PointerEvent) => {
      const p = pressed.current;
      if (p === null || event.pointerId !== p.pointerId) return;
      pressed.current = null;
      if (!p.dragging) return;
      dragged.current = true;
      // The click that follows this release belongs to the drag, not to the item.
      setTimeout(() => {
        dragged.current = false;
      }, 0);
      setDrag(null);
      const target = targetAt(p, event.clientX, event.clientY);
      if (target !== null) latest.current.onDrop(p.item, target);
    };
    const cancel = (event: PointerEvent) => {
      if (pressed.current === null || event.pointerId !== pressed.current.pointerId) return;
      pressed.current = null;
      setDrag(null);
    };
    window.addEventListener('pointermove', move);
    window.addEventListener('pointerup', up);
    window.addEventListener('pointercancel', cancel);
    return () => {
      window.removeEventListener('pointermove', move);
      window.removeEventListener('pointerup', up);
      window.removeEventListener('pointercancel', cancel);
    };
  }, [targetAt]);

  const beginDrag = useCallback((event: ReactPointerEvent<HTMLElement>, item: BoardDragItem) => {
    if (event.button !== 0) return;
    event.stopPropagation();
    const r = event.currentTarget.getBoundingClientRect();
    pressed.current = {
      item,
      pointerId: event.pointerId,
      startX: event.clientX,
      startY: event.clientY,
      offsetX: Math.min(Math.max(0, event.clientX - r.left), Math.max(0, r.width - 16)),
      offsetY: Math.min(Math.max(0, event.clientY - r.top), Math.max(0, r.height - 16)),
      width: r.width,
      height: r.height,
      dragging: false,
    };
  }, []);

  const wasDragged = useCallback(() => dragged.current, []);

  return { drag, beginDrag, wasDragged };
}
