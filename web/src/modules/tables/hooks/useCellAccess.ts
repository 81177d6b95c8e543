import { useCallback, useMemo } from 'react';
import type { EntityRecord } from '../../../core/coreTypes';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { AccessLevel } from '../../../kit/form/AccessLevel';
import type { AccessResult } from '../../../kit/form/AccessResult';
import type { TableColumn } from '../columns/TableColumn';
import type { DisplayedRow } from '../utils/DisplayedRow';
import * as coreOps from '../../../core/ops.generated';

const MODIFY: AccessResult = Object.freeze({ level: AccessLevel.Modify });

/**
 * The access of a table's cells under the entity's locks, a row at a time: the core answers
 * every column of a row in one call (the row's "update" verdict when the entity locks updates,
 * else each field's own), kept until the row's record, the columns or the surface change.
 * Without an entity every cell may be changed.
 */
export function useCellAccess(
  entityName: string | undefined,
  columns: readonly TableColumn[],
  surfaceReadOnly: boolean,
  surfaceReasonKey: string | undefined,
): (row: DisplayedRow, columnKey: string) => AccessResult {
  const columnKeys = columns.map((c) => c.key).join('\n');
  const cache = useMemo(
    () => new WeakMap<EntityRecord, Map<string, AccessResult>>(),
    // A new cache whenever what the answers depend on changes.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [entityName, columnKeys, surfaceReadOnly, surfaceReasonKey],
  );
  return useCallback(
    (row: DisplayedRow, columnKey: string) => {
      if (!entityName) return MODIFY;
      const store = getStoreByName(entityName);
      if (!store) return MODIFY;
      let answers = cache.get(row.record);
      if (!answers) {
        const keys = columnKeys.split('\n');
        const subject = store.getById(row.key) === row.record ? row.key : row.record;
        const [cells] = coreOps.resolveTableCells(entityName, [subject], keys, {
          surfaceReadOnly,
          surfaceReasonKey: surfaceReasonKey ?? null,
        });
        answers = new Map(keys.map((k, i) => [k, cells?.[i] ?? MODIFY]));
        cache.set(row.record, answers);
      }
      return answers.get(columnKey) ?? MODIFY;
    },
    [cache, entityName, columnKeys, surfaceReadOnly, surfaceReasonKey],
  );
}
