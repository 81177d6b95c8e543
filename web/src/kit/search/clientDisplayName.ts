import type { EntityRecord } from '../../core/coreTypes';
import * as coreOps from '../../core/ops.generated';

/**
 * A client's name as the list cells and the selects show it: its legal entity's name, else its
 * physical entity's last and first names, else "—" (the person records as the core holds them).
 */
export function clientDisplayName(client: EntityRecord | null | undefined): string {
  // Only what the name is made of crosses the binding: lists call this for every option.
  if (!client) return coreOps.clientDisplayName(null);
  const { LegalEntityId, PhysicalEntityId } = client;
  return coreOps.clientDisplayName({ LegalEntityId, PhysicalEntityId });
}
