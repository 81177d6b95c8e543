import { storeRecordLabel } from '../../../kit/search/storeRecordLabel';
import { useEntityResolution } from '../../../data/hooks/useEntityResolution';

/** A record's label once it is known; nothing while it loads or when the record is gone. */
export function RecordLabel({ storeName, id }: { storeName: string; id: string }) {
  const resolution = useEntityResolution(storeName, id);
  return resolution.status === 'resolved' ? <>{storeRecordLabel(storeName, resolution.record)}</> : null;
}
