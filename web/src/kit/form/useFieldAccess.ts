import type { AccessResult } from './AccessResult';
import { useAccess } from './useAccess';

/**
 * The access of one field of a record, the most restrictive of the surface (`surfaceReadOnly`
 * with its reason) and the entity's field locks, whose reason wins. Re-resolved only when a
 * field or parameter the locks read changes, or the surface does.
 */
export function useFieldAccess(
  entity: string | undefined,
  field: string | undefined,
  recordId: string | undefined,
  surfaceReadOnly = false,
  surfaceReasonKey?: string,
): AccessResult {
  return useAccess('field', entity, field, recordId, surfaceReadOnly, surfaceReasonKey);
}
