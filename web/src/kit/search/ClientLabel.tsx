import { useEntityResolution } from '../../data/hooks/useEntityResolution';
import { ClientName } from './ClientName';
import { clientLabelById } from './clientLabelById';

const PERSON_PATHS = ['legalEntity', 'physicalEntity'];

/** The client of that id by its display name, the client asked for with its person records when missing. */
export function ClientLabel({ clientId }: { clientId: string | null }) {
  const client = useEntityResolution('client', clientId, PERSON_PATHS);
  if (client.status === 'resolved') return <ClientName client={client.record} />;
  return <>{clientLabelById(clientId)}</>;
}
