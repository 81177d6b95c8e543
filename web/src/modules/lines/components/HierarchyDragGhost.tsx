// The box following the pointer while a row or a card is dragged into a line table.
import { type ReactNode, useEffect, useState } from 'react';
import { createPortal } from 'react-dom';
import { createStore } from '../../../utils/createStore';
import type { EntityRecord } from '../../../core/coreTypes';
import { PREVIEW_MAX_WIDTH, PREVIEW_OFFSET, ROW_DRAG_KIND } from '../../../kit/drag/dragConstants';
import { useRowDragStore } from '../../../kit/drag/useRowDragStore';

export interface HierarchyDragGhostProps {
  lines: readonly EntityRecord[];
  renderDragGhost?: (line: EntityRecord) => ReactNode;
  renderExternalDragGhost?: (kind: string, payload: unknown) => ReactNode;
}

// A card dragged from a side panel belongs to no table: the first mounted line table shows it.
const ghostHosts = createStore<{ hosts: readonly symbol[] }>(() => ({ hosts: [] }));

const defaultGhost = (line: EntityRecord) => (typeof line.Label === 'string' && line.Label !== '' ? line.Label : '—');

export function HierarchyDragGhost({ lines, renderDragGhost = defaultGhost, renderExternalDragGhost }: HierarchyDragGhostProps) {
  const kind = useRowDragStore((s) => s.kind);
  const activeRowId = useRowDragStore((s) => s.activeRowId);
  const payload = useRowDragStore((s) => s.payload);
  const x = useRowDragStore((s) => s.mouseX);
  const y = useRowDragStore((s) => s.mouseY);
  const [me] = useState(() => Symbol('ghost host'));
  const isHost = ghostHosts((s) => s.hosts[0] === me);
  useEffect(() => {
    ghostHosts.setState((s) => ({ hosts: [...s.hosts, me] }));
    return () => ghostHosts.setState((s) => ({ hosts: s.hosts.filter((h) => h !== me) }));
  }, [me]);
  if (kind === null) return null;
  let content: ReactNode = null;
  if (kind === ROW_DRAG_KIND) {
    const line = lines.find((l) => String(l.Id) === activeRowId);
    if (line === undefined) return null;
    content = renderDragGhost(line);
  } else if (isHost) content = renderExternalDragGhost?.(kind, payload) ?? null;
  if (content === null || content === undefined || content === false) return null;
  return createPortal(
    <div
      className="rounded-md border-2 border-primary bg-base-100 px-3 py-1.5 text-sm shadow-lg"
      data-testid="hierarchy-drag-ghost"
      // Moved by a transform on its own layer: following the pointer needs no layout or repaint.
      style={{
        position: 'fixed',
        left: 0,
        top: 0,
        transform: `translate(${x + PREVIEW_OFFSET}px, ${y + PREVIEW_OFFSET}px)`,
        willChange: 'transform',
        maxWidth: PREVIEW_MAX_WIDTH,
        opacity: 0.92,
        zIndex: 9999,
        pointerEvents: 'none',
      }}
    >
      {content}
    </div>,
    document.body,
  );
}
