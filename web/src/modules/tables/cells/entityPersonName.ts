import { callCore } from '../../../core/callCore';
import type { EntityRecord } from '../../../core/coreTypes';

/**
 * The legal entity's name, else the physical entity's last and first names; "" when neither:
 * the core's one rule for a client's name, which the client selects follow too. Only the
 * fields the name is made of cross the binding.
 */
export function entityPersonName(legalEntity: EntityRecord | null | undefined, physicalEntity: EntityRecord | null | undefined): string {
  const legal = legalEntity ? { Name: legalEntity.Name ?? null } : null;
  const physical = physicalEntity ? { LastName: physicalEntity.LastName ?? null, FirstName: physicalEntity.FirstName ?? null } : null;
  return callCore<string>('entityPersonName', legal, physical);
}
