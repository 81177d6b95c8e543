import * as coreOps from '../../core/ops.generated';
import { AccessLevel } from './AccessLevel';
import type { AccessResult } from './AccessResult';
import type { MaeContext } from './MaeContext';

export interface AccessQuery {
  kind: 'field' | 'action';
  entity: string | undefined;
  name: string | undefined;
  recordId: string | undefined;
  /** The entity has a lock machine: only then are the locks evaluated on the record. */
  governed: boolean;
  hasRecord: boolean;
  surfaceReadOnly: boolean;
  surfaceReasonKey: string | undefined;
  maeContext: MaeContext;
}

/**
 * The access of a field or action of a record. A holding lock decides (its reason wins over
 * the surface's; an "unknown" answer gives its unknown reason, "Ouvrez la fiche pour modifier
 * ce champ" by default); else a read-only surface gives ReadOnly with its reason; else Modify.
 * Without a machine or a cached record no lock is evaluated. No user right is passed.
 */
export function resolveAccess(q: AccessQuery): AccessResult {
  if (!q.governed || !q.hasRecord || !q.entity || !q.name || !q.recordId) {
    return q.surfaceReadOnly ? { level: AccessLevel.ReadOnly, reasonKey: q.surfaceReasonKey } : { level: AccessLevel.Modify };
  }
  const { maeContext } = q;
  const resolve = q.kind === 'field' ? coreOps.resolveFieldAccess : coreOps.resolveActionAccess;
  const answer = resolve(
    q.entity,
    q.recordId,
    q.name,
    {
      surfaceReadOnly: q.surfaceReadOnly,
      surfaceReasonKey: q.surfaceReasonKey ?? null,
      collectionsLoaded: maeContext.collectionsLoaded,
      isNew: maeContext.isNew,
      root: maeContext.root ?? null,
    },
  );
  return { level: answer.level, reasonKey: answer.reasonKey, lockId: answer.lockId };
}
