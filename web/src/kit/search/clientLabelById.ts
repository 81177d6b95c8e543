import { callCore } from '../../core/callCore';

/** The client of that id by its display name; "—" for no id, "Client #<id>" while it is not cached. */
export function clientLabelById(clientId: string | null | undefined): string {
  return callCore<string>('clientLabelById', clientId ?? null);
}
