// The floating preview of a drag between lists, beside the pointer, with the number of items
// when more than one moves.
import type { ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { PREVIEW_MAX_WIDTH, PREVIEW_OFFSET } from './dragConstants';
import { useListDragStore } from './useListDragStore';

export interface DragOverlayProps {
  rootEl: HTMLElement | null;
  renderItem(primaryKey: string): ReactNode;
}

const CHIP = 'bg-base-100 border-2 border-primary shadow-lg rounded-md px-3 py-1.5 flex items-center gap-2 text-sm whitespace-nowrap';

export function DragOverlay({ rootEl, renderItem }: DragOverlayProps) {
  const active = useListDragStore((s) => (s.active !== null && s.active.rootEl === rootEl ? s.active : null));
  const x = useListDragStore((s) => s.mouseX);
  const y = useListDragStore((s) => s.mouseY);
  if (active === null) return null;
  const content = renderItem(active.primaryKey);
  if (content === null || content === undefined || content === false) return null;
  return createPortal(
    <div
      className={CHIP}
      data-testid="dnd-overlay"
      style={{
        position: 'fixed',
        left: x + PREVIEW_OFFSET,
        top: y + PREVIEW_OFFSET,
        maxWidth: PREVIEW_MAX_WIDTH,
        opacity: 0.92,
        zIndex: 9999,
        pointerEvents: 'none',
      }}
    >
      {content}
      {active.itemKeys.length > 1 && (
        <span className="badge badge-primary badge-sm rounded-full" data-testid="dnd-overlay-count">
          {active.itemKeys.length}
        </span>
      )}
    </div>,
    document.body,
  );
}
