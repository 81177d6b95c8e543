import { useMemo } from 'react';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { AccessLevel } from '../../../kit/form/AccessLevel';
import { lockInputsOf } from '../../../kit/form/lockInputsOf';
import { parameterValue } from '../../../kit/form/parameterValue';
import { resolveAccess } from '../../../kit/form/resolveAccess';
import { translateAccessReason } from '../../../kit/form/translateAccessReason';
import { useSheetContext } from '../../../kit/form/useSheetContext';
import type { TableExtraAction as ExtraAction } from '../components/GenericTableProps';
import type { TableMode } from '../selection/TableMode';

export type ExtraActionsInput = readonly ExtraAction[] | ((selection: { selectedRows: ReadonlySet<string>; mode: TableMode }) => readonly ExtraAction[]);

const NONE: readonly ExtraAction[] = Object.freeze([]);

/**
 * The caller's extra actions for the current selection, each checked against the locks of
 * the sheet around the table: an action the sheet's record refuses is disabled and tells
 * why (its own tooltip when the reason has no text).
 */
export function useCheckedExtraActions(extraActions: ExtraActionsInput | undefined, selectedRows: ReadonlySet<string>, mode: TableMode): readonly ExtraAction[] {
  const sheet = useSheetContext();
  const listed = useMemo(
    () => (typeof extraActions === 'function' ? extraActions({ selectedRows, mode }) : extraActions ?? NONE),
    [extraActions, selectedRows, mode],
  );
  const store = sheet ? getStoreByName(sheet.endpoint) : undefined;
  const record = sheet ? store?.getById(sheet.entityId) : undefined;
  return useMemo(() => {
    if (!sheet || !record || listed.length === 0) return listed;
    return listed.map((action) => {
      const inputs = lockInputsOf(sheet.endpoint, 'action', action.id);
      if (!inputs.governed) return action;
      const access = resolveAccess({
        kind: 'action',
        entity: sheet.endpoint,
        name: action.id,
        recordId: sheet.entityId,
        governed: true,
        hasRecord: true,
        surfaceReadOnly: false,
        surfaceReasonKey: undefined,
        maeContext: {
          isNew: store?.isItemCreated(sheet.entityId) ?? false,
          param: parameterValue,
          collectionsLoaded: true,
          root: { endpoint: sheet.endpoint, id: sheet.entityId },
        },
      });
      if (access.level === AccessLevel.Modify) return action;
      return { ...action, disabled: true, reason: translateAccessReason(access.reasonKey) };
    });
  }, [sheet, record, listed, store]);
}
