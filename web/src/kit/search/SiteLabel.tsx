import { useEntityResolution } from '../../data/hooks/useEntityResolution';
import { idOf } from './idOf';
import { siteLabelById } from './siteLabelById';

const ADDRESS_PATH = ['address'];

/** A site by its name, street and town, the site and its address asked for when missing. */
export function SiteLabel({ siteId }: { siteId: string | null }) {
  const site = useEntityResolution('site', siteId, ADDRESS_PATH);
  useEntityResolution('address', site.status === 'resolved' ? idOf(site.record.AddressId) : null);
  return <>{siteLabelById(siteId)}</>;
}
