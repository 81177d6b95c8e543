import { useCallback, useMemo, useRef, useState } from 'react';
import { AccessLevel } from '../../../kit/form/AccessLevel';
import { notify } from '../../../kit/dialogs/notify';
import type { TableMode } from '../selection/TableMode';
import type { CreateItemOptions } from './CreateItemOptions';
import { crossOutDisabledReason } from './crossOutDisabledReason';
import { deletionRefusalMessage } from './deletionRefusalMessage';
import { resolveRowSetAccess } from './resolveRowSetAccess';
import type { TableSurface } from './TableSurface';

export interface RowEditingInputs {
  entityName?: string;
  surface: TableSurface;
  mode: TableMode;
  /** The displayed row keys, in order. */
  displayedRowKeys: readonly string[];
  /** The rows of the selection (in cell mode, those of the selected cells). */
  selectedRowKeys: readonly string[];
  /** Where added rows go: see addAnchorOf. */
  addAnchor: () => string | null;
  clearSelection: () => void;
  /** Row mode: selects the last added row. */
  selectRow: (rowKey: string) => void;
  isMarkedForDeletion?: (rowKey: string) => boolean;
  onMarkForDeletion?: (rowKey: string) => void;
  onUnmarkForDeletion?: (rowKey: string) => void;
  onCreateItem?: (initialValues: Record<string, unknown>, options: CreateItemOptions) => string | null;
  registerInsertion?: (newRowKey: string, afterRowKey: string | null) => void;
  onSave?: () => Promise<unknown>;
  onSaveItem?: (rowKey: string) => Promise<unknown>;
  onRevertAll?: () => void;
}

export interface RowEditing {
  isCrossedOut: (rowKey: string) => boolean;
  crossedOutCount: number;
  /** The Delete key: crosses out the selection (with the table's own marks when the caller keeps none). */
  crossOut: () => void;
  /** The cross-out action: present when the caller takes deletion marks. */
  crossOutSelected?: () => void;
  isCrossOutDisabled: boolean;
  crossOutDisabledReason?: string;
  /** Present when rows may be added. */
  addRows?: (count: number) => void;
  /** Present when the table offers saving. */
  save?: () => Promise<void>;
  revertAll?: () => void;
}

const NO_MARKS: ReadonlySet<string> = new Set();

/**
 * Adding rows, crossing them out, saving and reverting all from a table. Marks are the
 * caller's when it gives `isMarkedForDeletion`, else the table keeps its own, which only
 * strike the rows through until a save or a revert.
 */
export function useRowEditing(inputs: RowEditingInputs): RowEditing {
  const latest = useRef(inputs);
  latest.current = inputs;
  const [ownMarks, setOwnMarks] = useState<ReadonlySet<string>>(NO_MARKS);
  const delegated = !!inputs.isMarkedForDeletion;

  const isCrossedOut = useCallback(
    (rowKey: string) => (latest.current.isMarkedForDeletion ? latest.current.isMarkedForDeletion(rowKey) : ownMarks.has(rowKey)),
    [ownMarks],
  );
  const crossedOutCount = delegated
    ? inputs.displayedRowKeys.reduce((n, key) => n + (inputs.isMarkedForDeletion!(key) ? 1 : 0), 0)
    : ownMarks.size;

  const displayedSelection = useMemo(() => {
    const shown = new Set(inputs.displayedRowKeys);
    return inputs.selectedRowKeys.filter((key) => shown.has(key));
  }, [inputs.displayedRowKeys, inputs.selectedRowKeys]);
  const deleteAccess = useMemo(
    () => (inputs.onMarkForDeletion ? resolveRowSetAccess(inputs.entityName, 'delete', displayedSelection, inputs.surface) : null),
    [inputs.onMarkForDeletion, inputs.entityName, displayedSelection, inputs.surface],
  );
  const noneDeletable = !!deleteAccess && displayedSelection.length > 0 && deleteAccess.level !== AccessLevel.Modify;

  const crossOutSelected = useCallback(() => {
    const { selectedRowKeys, displayedRowKeys, entityName, surface, onMarkForDeletion, isMarkedForDeletion, clearSelection } = latest.current;
    if (selectedRowKeys.length === 0) return;
    const shown = new Set(displayedRowKeys);
    const access = resolveRowSetAccess(entityName, 'delete', selectedRowKeys.filter((k) => shown.has(k)), surface);
    const refused = new Set(access.refused.map((r) => r.rowKey));
    const allowed = selectedRowKeys.filter((k) => !refused.has(k));
    if (isMarkedForDeletion) for (const key of allowed) onMarkForDeletion?.(key);
    else if (allowed.length > 0) setOwnMarks((marks) => new Set([...marks, ...allowed]));
    if (entityName && access.refused.length > 0) notify.warning(deletionRefusalMessage(entityName, access.refused, selectedRowKeys.length));
    clearSelection();
  }, []);

  const addRows = useCallback((count: number) => {
    const { onCreateItem, registerInsertion, surface, mode, clearSelection, selectRow, addAnchor } = latest.current;
    if (!onCreateItem || surface.readOnly) return;
    let anchor = addAnchor();
    let last: string | null = null;
    for (let i = 0; i < count; i++) {
      const id = onCreateItem({}, count > 1 ? { openSheet: false } : {});
      if (id === null || id === undefined) break;
      registerInsertion?.(id, anchor);
      anchor = id;
      last = id;
    }
    if (mode === 'cells') clearSelection();
    else if (last !== null) selectRow(last);
  }, []);

  const save = useCallback(async () => {
    if (!latest.current.isMarkedForDeletion) setOwnMarks(NO_MARKS);
    const { onSave, onSaveItem, displayedRowKeys } = latest.current;
    try {
      if (onSave) await onSave();
      // A table that saves row by row saves every row it shows, in order; the caller's row
      // save passes over a row with nothing pending.
      else if (onSaveItem) for (const key of displayedRowKeys) await onSaveItem(key);
    } catch (error) {
      console.error('[Table] Save failed:', error);
    }
  }, []);

  const revertAll = useCallback(() => {
    const { onRevertAll, isMarkedForDeletion, onUnmarkForDeletion, displayedRowKeys, clearSelection } = latest.current;
    onRevertAll?.();
    if (isMarkedForDeletion) {
      for (const key of displayedRowKeys) if (isMarkedForDeletion(key)) onUnmarkForDeletion?.(key);
    } else setOwnMarks(NO_MARKS);
    clearSelection();
  }, []);

  return {
    isCrossedOut,
    crossedOutCount,
    crossOut: crossOutSelected,
    crossOutSelected: inputs.onMarkForDeletion ? crossOutSelected : undefined,
    isCrossOutDisabled: noneDeletable,
    crossOutDisabledReason: noneDeletable && deleteAccess ? crossOutDisabledReason(deleteAccess) : undefined,
    addRows: inputs.onCreateItem && !inputs.surface.readOnly ? addRows : undefined,
    save: inputs.onSave || inputs.onSaveItem ? save : undefined,
    revertAll: inputs.onRevertAll ? revertAll : undefined,
  };
}
