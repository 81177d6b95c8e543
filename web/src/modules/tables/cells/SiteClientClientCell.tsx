import { memo } from 'react';
import { ClientDisplayName } from './ClientDisplayName';
import { EntityLabelLoading } from './EntityLabelLoading';
import { EntityLabelUnavailable } from './EntityLabelUnavailable';
import { useEntityResolution } from '../../../data/hooks/useEntityResolution';

export type SiteClientCellMode = 'name' | 'reference';

const LINK_PATHS: Record<SiteClientCellMode, string[]> = {
  name: ['client.physicalEntity', 'client.legalEntity'],
  reference: ['client'],
};
const CLIENT_PATHS: Record<SiteClientCellMode, string[]> = { name: ['physicalEntity', 'legalEntity'], reference: [] };

/** The name or the reference of the client of a client-at-site link. */
export const SiteClientClientCell = memo(function SiteClientClientCell({
  siteClientId,
  mode,
}: {
  siteClientId: string | null | undefined;
  mode: SiteClientCellMode;
}) {
  const link = useEntityResolution('siteClient', siteClientId, LINK_PATHS[mode]);
  const clientId = link.status === 'resolved' && typeof link.record.ClientId === 'string' ? link.record.ClientId : null;
  const client = useEntityResolution('client', clientId, CLIENT_PATHS[mode]);
  if (link.status === 'empty') return <>—</>;
  if (link.status === 'loading') return <EntityLabelLoading />;
  if (link.status === 'unavailable') return <EntityLabelUnavailable id={link.id} />;
  if (client.status === 'empty') return <>—</>;
  if (client.status === 'loading') return <EntityLabelLoading />;
  if (client.status === 'unavailable') return <EntityLabelUnavailable id={client.id} />;
  if (mode === 'reference') {
    const reference = client.record.Reference;
    return <>{typeof reference === 'string' && reference !== '' ? reference : '—'}</>;
  }
  return <ClientDisplayName client={client.record} />;
});
