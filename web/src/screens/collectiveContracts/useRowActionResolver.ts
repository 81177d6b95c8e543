import { useCallback } from 'react';
import type { EntityRecord } from '../../core/coreTypes';
import type { AccessResult } from '../../kit/form/AccessResult';
import { resolveAccess } from '../../kit/form/resolveAccess';
import { lockInputsOf } from '../../kit/form/lockInputsOf';
import { useMaeContext } from '../../kit/form/useMaeContext';
import { store } from './collectiveShared';

/**
 * The access of an action of one record of `endpoint`, from the entity's lock machine: a
 * function of (record, action id), for the rows of a table or a record the caller holds.
 * The caller re-renders on the record's changes; the answer is worked out at each call.
 */
export function useRowActionResolver(endpoint: string): (item: EntityRecord | null | undefined, actionId: string) => AccessResult {
  const context = useMaeContext(false, [], true);
  return useCallback(
    (item, actionId) => {
      const id = item && typeof item.Id === 'string' ? item.Id : undefined;
      const isNew = id ? store(endpoint).isItemCreated(id) : false;
      return resolveAccess({
        kind: 'action',
        entity: endpoint,
        name: actionId,
        recordId: id,
        governed: lockInputsOf(endpoint, 'action', actionId).governed,
        hasRecord: Boolean(id && store(endpoint).getById(id)),
        surfaceReadOnly: false,
        surfaceReasonKey: undefined,
        maeContext: { ...context, isNew },
      });
    },
    [endpoint, context],
  );
}
