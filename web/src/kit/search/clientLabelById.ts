import * as coreOps from '../../core/ops.generated';

/** The client of that id by its display name; "—" for no id, "Client #<id>" while it is not cached. */
export function clientLabelById(clientId: string | null | undefined): string {
  return coreOps.clientLabelById(clientId ?? null);
}
