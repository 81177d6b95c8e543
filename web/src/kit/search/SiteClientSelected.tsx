import type { EntityRecord } from '../../core/coreTypes';
import { useEntityResolution } from '../../data/hooks/useEntityResolution';
import { ClientLabel } from './ClientLabel';
import { idOf } from './idOf';

/** A chosen client at a site: the client, then the site's name. */
export function SiteClientSelected({ siteClient }: { siteClient: EntityRecord }) {
  const site = useEntityResolution('site', idOf(siteClient.SiteId));
  const name = site.status === 'resolved' && typeof site.record.Name === 'string' && site.record.Name.trim() !== '' ? site.record.Name : '—';
  return (
    <span className="truncate">
      <ClientLabel clientId={idOf(siteClient.ClientId)} />
      {` — ${name}`}
    </span>
  );
}
