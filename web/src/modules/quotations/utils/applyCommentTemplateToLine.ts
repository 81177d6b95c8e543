import type { EntityStore } from '../../../data/stores/EntityStore';
import * as coreOps from '../../../core/ops.generated';

/** Copies a comment template into a cached line (its text and label), through the line's own rule. */
export function applyCommentTemplateToLine(lineEndpoint: string, lineStore: EntityStore | undefined, lineId: string, commentId: string | null | undefined): void {
  if (!commentId || !lineStore) return;
  const line = lineStore.getById(lineId);
  if (!line || lineStore.endpoint !== lineEndpoint) return;
  const updates = lineStore.run((endpoint) => coreOps.executeCommandRule(endpoint, line, 'apply-comment-template', { commentId }));
  if (updates && Object.keys(updates).length > 0) lineStore.updateItemLocally(lineId, updates);
}
