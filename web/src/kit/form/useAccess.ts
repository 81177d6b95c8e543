import { useMemo } from 'react';
import type { AccessResult } from './AccessResult';
import { lockInputsOf } from './lockInputsOf';
import { resolveAccess } from './resolveAccess';
import { useLockInputs } from './useLockInputs';
import { useSheetContext } from './useSheetContext';

/**
 * The shared body of `useFieldAccess` and `useActionAccess`: the lock inputs of the field or
 * action subscribed narrowly, and the access resolved again only when one of them, the
 * surface flags or the enclosing sheet changes.
 */
export function useAccess(
  kind: 'field' | 'action',
  entity: string | undefined,
  name: string | undefined,
  recordId: string | undefined,
  surfaceReadOnly: boolean,
  surfaceReasonKey: string | undefined,
): AccessResult {
  const sheet = useSheetContext();
  const inputs = lockInputsOf(entity, kind, name);
  // Child collections are loaded only in the record's own sheet; elsewhere locks that need
  // them answer "unknown".
  const collectionsLoaded = sheet !== null && sheet.endpoint === entity;
  const { maeContext, signature, present, readsVersion } = useLockInputs(
    inputs.governed ? entity : undefined,
    recordId,
    inputs.dependsOn,
    inputs.params,
    collectionsLoaded,
    sheet?.endpoint,
    sheet?.entityId,
    inputs.reads,
  );
  const hasRecord = inputs.governed && present;
  return useMemo(
    () =>
      resolveAccess({ kind, entity, name, recordId, governed: inputs.governed, hasRecord, surfaceReadOnly, surfaceReasonKey, maeContext }),
    // `signature` stands for the record fields the locks read, `readsVersion` for the other
    // stores they read.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [kind, entity, name, recordId, inputs, hasRecord, surfaceReadOnly, surfaceReasonKey, maeContext, signature, readsVersion],
  );
}
