import { getStoreByName } from '../../../data/stores/storeRegistry';
import { AccessLevel } from '../../../kit/form/AccessLevel';
import { lockInputsOf } from '../../../kit/form/lockInputsOf';
import { parameterValue } from '../../../kit/form/parameterValue';
import { resolveAccess } from '../../../kit/form/resolveAccess';
import type { RowSetAccess } from './RowSetAccess';
import type { TableSurface } from './TableSurface';

/**
 * An action of `entity` over rows: without an entity every row may; an empty set follows
 * the surface; otherwise Modify when at least one row is allowed, else None, with each
 * refused row and its reason key.
 */
export function resolveRowSetAccess(entity: string | undefined, action: string, rowKeys: readonly string[], surface: TableSurface): RowSetAccess {
  if (!entity) return { level: AccessLevel.Modify, refused: [] };
  if (rowKeys.length === 0) return { level: surface.readOnly ? AccessLevel.ReadOnly : AccessLevel.Modify, refused: [] };
  const inputs = lockInputsOf(entity, 'action', action);
  const store = getStoreByName(entity);
  const refused: RowSetAccess['refused'] = [];
  for (const rowKey of rowKeys) {
    const access = resolveAccess({
      kind: 'action',
      entity,
      name: action,
      recordId: rowKey,
      governed: inputs.governed,
      hasRecord: inputs.governed && !!store?.getById(rowKey),
      surfaceReadOnly: surface.readOnly,
      surfaceReasonKey: surface.reasonKey,
      maeContext: {
        isNew: store?.isItemCreated(rowKey) ?? false,
        param: parameterValue,
        collectionsLoaded: false,
        root: surface.root,
      },
    });
    if (access.level !== AccessLevel.Modify) refused.push({ rowKey, reasonKey: access.reasonKey });
  }
  return { level: refused.length < rowKeys.length ? AccessLevel.Modify : AccessLevel.None, refused };
}
