import type { EntityRecord } from '../../core/coreTypes';
import { useEntityResolution } from '../../data/hooks/useEntityResolution';
import { ClientLabel } from './ClientLabel';
import { idOf } from './idOf';
import { OptionLines } from './OptionLines';
import { SiteLabel } from './SiteLabel';

/** A client at a site as the list shows it: the client and its reference, then the site. */
export function SiteClientOption({ siteClient }: { siteClient: EntityRecord }) {
  const clientId = idOf(siteClient.ClientId);
  const client = useEntityResolution('client', clientId);
  const reference = client.status === 'resolved' && typeof client.record.Reference === 'string' ? client.record.Reference : '';
  return (
    <OptionLines
      first={
        <>
          <ClientLabel clientId={clientId} />
          {reference !== '' && <span className="ml-2 font-mono text-xs font-normal opacity-70">{reference}</span>}
        </>
      }
      second={<SiteLabel siteId={idOf(siteClient.SiteId)} />}
    />
  );
}
