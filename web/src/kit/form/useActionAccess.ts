import type { AccessResult } from './AccessResult';
import { useAccess } from './useAccess';

/**
 * The access of a business action of a record: None, the button is not rendered; ReadOnly,
 * rendered disabled with the translated reason as tooltip; Modify, enabled. A command button
 * passes no surface flag (a command does not inherit the sheet's read-only state unless a
 * lock says so); a delete button passes the banner's.
 */
export function useActionAccess(
  entity: string | undefined,
  actionId: string | undefined,
  recordId: string | undefined,
  surfaceReadOnly = false,
  surfaceReasonKey?: string,
): AccessResult {
  return useAccess('action', entity, actionId, recordId, surfaceReadOnly, surfaceReasonKey);
}
