// The ghost of a side-panel card dragged into a line table: what the card holds, in a line.
import i18next from 'i18next';
import { Box, MessageSquare } from 'lucide-react';
import type { ReactNode } from 'react';
import { SIDEBAR_DRAG_KINDS } from './dragConstants';

const text = (v: unknown) => (typeof v === 'string' && v !== '' ? v : null);

export function renderSidebarDragPreview(kind: string, payload: unknown): ReactNode {
  const unlabelled = () => i18next.t('genericTable:hierarchy.unlabelled');
  const record = (payload ?? {}) as Record<string, unknown>;
  if (kind === SIDEBAR_DRAG_KINDS.ARTICLE) {
    const reference = text(record.Reference);
    return (
      <span className="flex min-w-0 items-center gap-2">
        <Box className="size-4 shrink-0 text-info" aria-hidden />
        {reference && <span className="badge badge-primary badge-sm font-mono">{reference}</span>}
        <span className="truncate">{text(record.Label) ?? unlabelled()}</span>
      </span>
    );
  }
  if (kind === SIDEBAR_DRAG_KINDS.COMMENT) {
    return (
      <span className="flex min-w-0 items-center gap-2">
        <MessageSquare className="size-4 shrink-0 text-warning" aria-hidden />
        <span className="truncate">{text(record.Label) ?? text(record.Text) ?? unlabelled()}</span>
      </span>
    );
  }
  return null;
}
