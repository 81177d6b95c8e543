// The live label of a record chosen in a filter: shown in the filter's chip, loaded through
// the label batcher when the record is not cached, and redrawn when the record changes. A
// client, or the client of a site link, is named by the client display name, as in the lists.
import { EntityLabel } from '../../../kit/search/EntityLabel';
import { ClientNameCell } from '../../tables/cells/ClientNameCell';
import { SiteClientClientCell } from '../../tables/cells/SiteClientClientCell';

export interface FilterValueLabelProps {
  storeName: string;
  id: string;
}

export function FilterValueLabel({ storeName, id }: FilterValueLabelProps) {
  if (storeName === 'client') return <ClientNameCell clientId={id} />;
  if (storeName === 'siteClient') return <SiteClientClientCell siteClientId={id} mode="name" />;
  return <EntityLabel storeName={storeName} id={id} />;
}
