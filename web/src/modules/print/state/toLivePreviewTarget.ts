import type { LivePreviewTarget } from './LivePreviewTarget';

/**
 * A stored or received value read as a target: a report with its text ids only, else a record
 * (the kind may be missing); null for anything else.
 */
export function toLivePreviewTarget(value: unknown): LivePreviewTarget | null {
  if (typeof value !== 'object' || value === null) return null;
  const v = value as Record<string, unknown>;
  if (v.kind === 'report' && typeof v.templateId === 'string' && typeof v.entityType === 'string' && Array.isArray(v.entityIds))
    return {
      kind: 'report',
      templateId: v.templateId,
      entityType: v.entityType,
      entityIds: v.entityIds.filter((id): id is string => typeof id === 'string'),
    };
  if (typeof v.entityType === 'string' && typeof v.entityId === 'string') return { kind: 'entity', entityType: v.entityType, entityId: v.entityId };
  return null;
}
