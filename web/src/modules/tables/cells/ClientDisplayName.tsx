import type { EntityRecord } from '../../../core/coreTypes';
import { EntityLabelLoading } from './EntityLabelLoading';
import { EntityLabelUnavailable } from './EntityLabelUnavailable';
import { entityPersonName } from '../../../kit/cards/entityPersonName';
import { useEntityResolution } from '../../../data/hooks/useEntityResolution';

function idOf(value: unknown): string | null {
  return typeof value === 'string' && value !== '' ? value : null;
}

/** The person name of a client, from its legal or physical entity. */
export function ClientDisplayName({ client }: { client: EntityRecord }) {
  const legalId = idOf(client.LegalEntityId);
  const physicalId = idOf(client.PhysicalEntityId);
  const legal = useEntityResolution('legalEntity', legalId);
  const physical = useEntityResolution('physicalEntity', physicalId);
  const name = entityPersonName(
    legal.status === 'resolved' ? legal.record : null,
    physical.status === 'resolved' ? physical.record : null,
  );
  if (name !== '') return <>{name}</>;
  if (legal.status === 'loading' || physical.status === 'loading') return <EntityLabelLoading />;
  if (legal.status === 'unavailable' || physical.status === 'unavailable')
    return <EntityLabelUnavailable id={(legalId ?? physicalId)!} />;
  return <>—</>;
}
