// A list's toolbar action as a button over the selected records: the lock engine judges the
// action on the selection (allowed as soon as one record allows it); a refused action is
// disabled and tells the first refusal's reason.
import type { EntityRecord } from '../../../core/coreTypes';
import { AccessLevel } from '../../../kit/form/AccessLevel';
import type { ToolbarActionContext } from '../config/ToolbarActionContext';
import type { ToolbarActionDef } from '../config/ToolbarActionDef';
import type { TableExtraAction } from '../../tables/components/GenericTableProps';
import type { BulkAccess } from '../../../core/types/store';
import * as coreOps from '../../../core/ops.generated';

function verdictOf(endpoint: string, action: string, records: readonly EntityRecord[]): BulkAccess {
  try {
    return coreOps.resolveBulkActionAccess(endpoint, records.map((r) => String(r.Id)), action, null);
  } catch {
    // An entity without a lock machine (or a record the core does not hold) refuses nothing.
    return { level: AccessLevel.Modify, refused: [] };
  }
}

export function toolbarActionToExtraButton(
  definition: ToolbarActionDef,
  endpoint: string,
  records: EntityRecord[],
  context: ToolbarActionContext,
): TableExtraAction {
  const verdict = verdictOf(endpoint, definition.lockAction ?? definition.id, records);
  const refused = verdict.level !== AccessLevel.Modify;
  const own = typeof definition.disabled === 'function' ? definition.disabled(records) : definition.disabled === true;
  const needsSelection = definition.requiresSelection === true && records.length === 0;
  return {
    id: definition.id,
    icon: definition.icon,
    tooltip: definition.tooltip,
    reason: refused ? verdict.refused[0]?.text || undefined : undefined,
    variant: definition.variant ?? 'btn-ghost',
    disabled: refused || own || needsSelection,
    onClick: () => void definition.onClick(records, context),
  };
}
