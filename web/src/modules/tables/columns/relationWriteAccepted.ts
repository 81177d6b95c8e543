import type { EntityRecord } from '../../../core/coreTypes';
import type { RelationDependsOn } from './RelationEditConfig';
import * as coreOps from '../../../core/ops.generated';

/**
 * Whether writing the chosen record's id into a relation column keeps the row consistent
 * with its parent (a device type of the row's brand). `chosen` is the chosen record when its
 * store has it, null otherwise.
 */
export function relationWriteAccepted(
  dependsOn: RelationDependsOn | undefined,
  row: EntityRecord,
  newValue: unknown,
  chosen: EntityRecord | null | undefined,
): boolean {
  if (!dependsOn) return true;
  return coreOps.relationWriteAccepted(dependsOn, row, newValue ?? null, chosen ?? null);
}
