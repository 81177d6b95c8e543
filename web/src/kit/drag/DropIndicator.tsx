// The marker of where a drag between lists would land: above the item at the index, under the
// last item past the end, or inside the top of an empty list.
import { createPortal } from 'react-dom';
import { useListDragStore } from './useListDragStore';

export interface DropIndicatorProps {
  rootEl: HTMLElement | null;
}

const EMPTY_INSET = 8;
const THICKNESS = 3;

interface Bar {
  top: number;
  left: number;
  width: number;
}

function barFor(rootEl: HTMLElement, listId: string, index: number): Bar | null {
  const list = [...rootEl.querySelectorAll<HTMLElement>('[data-dnd-list]')].find((el) => el.dataset.dndList === listId);
  if (list === undefined) return null;
  const items = [...list.querySelectorAll<HTMLElement>('[data-dnd-item]')].filter((item) => item.closest('[data-dnd-list]') === list);
  if (items.length === 0) {
    const r = list.getBoundingClientRect();
    return { top: r.top + EMPTY_INSET, left: r.left + EMPTY_INSET, width: r.width - 2 * EMPTY_INSET };
  }
  if (index >= items.length) {
    const r = items[items.length - 1]!.getBoundingClientRect();
    return { top: r.bottom, left: r.left, width: r.width };
  }
  const r = items[Math.max(0, index)]!.getBoundingClientRect();
  return { top: r.top - 2, left: r.left, width: r.width };
}

export function DropIndicator({ rootEl }: DropIndicatorProps) {
  const ours = useListDragStore((s) => s.active !== null && s.active.rootEl === rootEl);
  const target = useListDragStore((s) => s.target);
  // The bar follows every pointer move: the items may have scrolled under it.
  useListDragStore((s) => s.mouseY);
  if (!ours || target === null || rootEl === null) return null;
  const bar = barFor(rootEl, target.listId, target.index);
  if (bar === null) return null;
  return createPortal(
    <div
      className="rounded-full bg-primary"
      data-testid="dnd-drop-indicator"
      style={{ position: 'fixed', top: bar.top, left: bar.left, width: bar.width, height: THICKNESS, zIndex: 9998, pointerEvents: 'none' }}
    />,
    document.body,
  );
}
