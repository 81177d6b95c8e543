import type { EntityRecord } from '../../core/coreTypes';
import { useEntityResolution } from '../../data/hooks/useEntityResolution';
import { clientDisplayName } from './clientDisplayName';
import { idOf } from './idOf';

/** A client's display name, drawn again when its person records arrive. */
export function ClientName({ client }: { client: EntityRecord }) {
  // Read for their side effects: the person records are asked for when missing, and this
  // re-renders once they are cached, so the core's lookup finds them.
  useEntityResolution('legalEntity', idOf(client.LegalEntityId));
  useEntityResolution('physicalEntity', idOf(client.PhysicalEntityId));
  return <>{clientDisplayName(client)}</>;
}
