import { getStoreByName } from '../../../data/stores/storeRegistry';
import type { CheckTreeEntity } from './CheckTreeEntity';
import type { CheckTreeNode } from './CheckTreeNode';
import * as coreOps from '../../../core/ops.generated';

/**
 * Creates an empty check in the row's scope and category: right after a check row (between it
 * and the next check of its category), or, under a category row, without order key so that
 * the creation rule puts it after the category's last check. Answers the new check's id.
 */
export function addCheckAt(entity: CheckTreeEntity, nodes: readonly CheckTreeNode[], row: CheckTreeNode): string {
  const fields: Record<string, unknown> = { [entity.scopeField]: row.ScopeId, DeviceCategoryId: row.DeviceCategoryId, Label: '' };
  if (row.Type === 'check') {
    const siblings = nodes.filter((n) => n.Type === 'check' && n.ParentId === row.ParentId);
    const next = siblings[siblings.findIndex((n) => n.Id === row.Id) + 1];
    fields.Position = coreOps.positionBetween(row.Position || null, next?.Position || null);
  }
  return getStoreByName(entity.checkStore)!.createItemLocally(fields);
}
