import { memo } from 'react';
import { ClientDisplayName } from './ClientDisplayName';
import { EntityLabelLoading } from './EntityLabelLoading';
import { EntityLabelUnavailable } from './EntityLabelUnavailable';
import { useEntityResolution } from '../../../data/hooks/useEntityResolution';

const PERSON_PATHS = ['physicalEntity', 'legalEntity'];

/** The display name of the client of that id, its person records asked for with it. */
export const ClientNameCell = memo(function ClientNameCell({ clientId }: { clientId: string | null | undefined }) {
  const client = useEntityResolution('client', clientId, PERSON_PATHS);
  switch (client.status) {
    case 'empty':
      return <>—</>;
    case 'loading':
      return <EntityLabelLoading />;
    case 'unavailable':
      return <EntityLabelUnavailable id={client.id} />;
    case 'resolved':
      return <ClientDisplayName client={client.record} />;
  }
});
