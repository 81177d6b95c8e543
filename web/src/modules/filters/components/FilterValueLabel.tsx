// The live label of a record chosen in a filter: shown in the filter's chip, loaded through
// the label batcher when the record is not cached, and redrawn when the record changes.
import { EntityLabel } from '../../../kit/search/EntityLabel';

export interface FilterValueLabelProps {
  storeName: string;
  id: string;
}

export function FilterValueLabel({ storeName, id }: FilterValueLabelProps) {
  return <EntityLabel storeName={storeName} id={id} />;
}
