import { useEffect, useSyncExternalStore } from 'react';
import type { ReactNode } from 'react';
import type { EntityRecord } from '../../../core/coreTypes';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import type { TableColumn } from '../columns/TableColumn';
import type { RelationStep } from '../config/TableConfiguration';
import { resolveRelationChain } from '../utils/resolveRelationChain';

const noSubscription = () => () => undefined;

/** The record of the step's store under the id the previous record names (a missing store falls back to the first). */
function follow(chain: readonly RelationStep[], index: number, from: EntityRecord | undefined): EntityRecord | undefined {
  const step = chain[index];
  if (!step || !from) return undefined;
  const id = from[step.fk];
  if (typeof id !== 'string' || id === '') return undefined;
  const store = getStoreByName(step.store) ?? getStoreByName(chain[0]!.store);
  return store?.getById(id);
}

function useLinkedRecord(chain: readonly RelationStep[], index: number, from: EntityRecord | undefined): EntityRecord | undefined {
  const step = chain[index];
  const id = step && from ? from[step.fk] : undefined;
  const store = step ? (getStoreByName(step.store) ?? getStoreByName(chain[0]!.store)) : undefined;
  const subscribe =
    store && typeof id === 'string' && id !== '' ? (wake: () => void) => store.mirror.subscribeRecord(id, wake) : noSubscription;
  const read = () => follow(chain, index, from);
  return useSyncExternalStore(subscribe, read, read);
}

/**
 * A rendered cell that reads related records: it follows the first three links of the
 * chain, re-renders when one of them changes, and asks for the missing ones.
 */
export function RelationWatchCell({ column, value, record }: { column: TableColumn; value: unknown; record: EntityRecord }): ReactNode {
  const chain = column.relationWatch!.chain;
  const first = useLinkedRecord(chain, 0, record);
  const second = useLinkedRecord(chain, 1, first);
  const third = useLinkedRecord(chain, 2, second);
  useEffect(() => {
    resolveRelationChain(chain, record);
  }, [chain, record, first, second, third]);
  return column.render!(value, record);
}
