import { useEffect, useSyncExternalStore } from 'react';
import type { EntityRecord } from '../../core/coreTypes';
import { entityRequestBatcher } from '../../data/batching/entityRequestBatcher';
import { relationConfigOf } from '../../data/relations/relationConfigOf';
import { prefetchSheetRelations } from './prefetchSheetRelations';

const subscribe = (wake: () => void) => entityRequestBatcher.subscribe(wake);
const batchVersion = () => entityRequestBatcher.getVersion();

/**
 * Once a sheet's record is loaded, asks the request batcher for the related records its
 * relation configuration expands that no cache holds yet; run again after every batch, so a
 * chain is followed one level further as its records arrive.
 */
export function useSheetRelationPrefetch(endpoint: string, record: EntityRecord | null | undefined, isLoading: boolean): void {
  const version = useSyncExternalStore(subscribe, batchVersion, batchVersion);
  useEffect(() => {
    if (isLoading || !record) return;
    let expand;
    try {
      expand = relationConfigOf(endpoint)?.expand;
    } catch {
      return;
    }
    if (expand && expand.length > 0) prefetchSheetRelations(record, expand);
  }, [endpoint, record, isLoading, version]);
}
