import { type RefObject, useCallback, useMemo, useRef, useState } from 'react';
import type { EntityRecord } from '../../../core/coreTypes';
import type { TableColumn } from '../columns/TableColumn';
import { parseCellKey } from '../utils/parseCellKey';
import { barFormulaPreview } from './barFormulaPreview';
import { barValueOf } from './barValueOf';
import type { CellEditState } from './CellEditState';
import type { CellUpdate } from './CellUpdate';
import { collectCellUpdates } from './collectCellUpdates';
import { isInstantCommit } from './isInstantCommit';
import { isNumericColumn } from './isNumericColumn';

export interface CellEditInputs {
  columns: readonly TableColumn[];
  /** A displayed row's record. */
  rowByKey: (rowKey: string) => EntityRecord | undefined;
  /** The first displayed row, whose value the bar shows when nothing is selected. */
  firstRowKey: () => string | undefined;
  /** The selected cell keys, in the order they were selected. */
  selectedCells: () => readonly string[];
  onUpdateItemsBatch?: (updates: CellUpdate[]) => void;
  onUpdateItem?: (id: string, changes: Record<string, unknown>) => void;
  /** The table's lock verdict for a cell. */
  isCellAllowed?: (rowKey: string, columnKey: string, record: EntityRecord) => boolean;
  barInputRef: RefObject<HTMLElement | null>;
}

export interface ApplyOptions {
  /** The value stays in the bar (and the edit open) after it is written. */
  keepEditing?: boolean;
}

export interface CellEdit {
  state: CellEditState;
  /** Beside a numeric bar: the formula's result, or why the text would write nothing. */
  formulaPreview: string;
  startEditing: (columnKey: string, selectedCells: readonly string[]) => void;
  setBarValue: (value: unknown) => void;
  /** Writes `value` (else the bar's, and then only when the user edited it) to `cells` (else the selection). */
  applyEdit: (cells?: readonly string[], value?: unknown, options?: ApplyOptions) => void;
  cancelEdit: () => void;
  /** The editors' commit: kept open for boolean columns only. */
  commit: (value?: unknown) => void;
  /** Writes the bar value to every selected cell, edited or not, and closes the edit. */
  fill: () => void;
}

const CLOSED: CellEditState = Object.freeze({ currentColumn: null, barValue: '', editing: false, userEdited: false });

/**
 * The cell-edit state of one table. Every operation reads and writes the state
 * synchronously, so a key press can set the bar and apply it in the same event.
 */
export function useCellEditState(inputs: CellEditInputs): CellEdit {
  const latest = useRef(inputs);
  latest.current = inputs;
  const [state, setRendered] = useState<CellEditState>(CLOSED);
  const current = useRef<CellEditState>(CLOSED);
  const set = useCallback((next: CellEditState) => {
    current.current = next;
    setRendered(next);
  }, []);
  const columnOf = (key: string | null) => (key === null ? undefined : latest.current.columns.find((c) => c.key === key));

  const write = useCallback((cells: readonly string[], value: unknown) => {
    const { onUpdateItemsBatch, onUpdateItem, rowByKey, isCellAllowed } = latest.current;
    const column = columnOf(current.current.currentColumn);
    if (cells.length === 0 || !column || (!onUpdateItemsBatch && !onUpdateItem)) return;
    const { updates } = collectCellUpdates(cells, value, { column, rowByKey, isCellAllowed });
    if (onUpdateItemsBatch) {
      if (updates.length > 0) onUpdateItemsBatch(updates);
    } else for (const u of updates) onUpdateItem!(u.id, u.updates);
  }, []);

  const startEditing = useCallback(
    (columnKey: string, selectedCells: readonly string[]) => {
      const column = columnOf(columnKey);
      if (!column) return;
      const before = current.current;
      const same = before.currentColumn === columnKey;
      let next: CellEditState = same ? before : { currentColumn: columnKey, barValue: '', editing: true, userEdited: false };
      if (!(same && before.userEdited)) {
        const first = selectedCells.length > 0 ? parseCellKey(selectedCells[0]!)?.rowKey : latest.current.firstRowKey();
        next = { ...next, editing: true, barValue: barValueOf(column, first ? latest.current.rowByKey(first) : undefined) };
      }
      set(next);
      if (!column.relation)
        setTimeout(() => {
          const input = latest.current.barInputRef.current;
          if (!input) return;
          input.focus();
          if (input instanceof HTMLInputElement || input instanceof HTMLTextAreaElement) input.select();
        }, 0);
    },
    [set],
  );

  const setBarValue = useCallback(
    (value: unknown) => {
      const column = columnOf(current.current.currentColumn);
      const instant = !!column && isInstantCommit(column);
      set({ ...current.current, barValue: value, userEdited: !instant });
      if (instant) write(latest.current.selectedCells(), value);
    },
    [set, write],
  );

  const applyEdit = useCallback(
    (cells?: readonly string[], value?: unknown, options?: ApplyOptions) => {
      const before = current.current;
      if (value === undefined && !before.userEdited) {
        if (!options?.keepEditing) set(CLOSED);
        return;
      }
      const written = value === undefined ? before.barValue : value;
      write(cells ?? latest.current.selectedCells(), written);
      set(options?.keepEditing ? { ...current.current, barValue: written, userEdited: false } : CLOSED);
    },
    [set, write],
  );

  const cancelEdit = useCallback(() => set(CLOSED), [set]);

  const commit = useCallback(
    (value?: unknown) => {
      const column = columnOf(current.current.currentColumn);
      applyEdit(undefined, value, { keepEditing: column?.type === 'boolean' && !column.relation });
    },
    [applyEdit],
  );

  const fill = useCallback(() => {
    write(latest.current.selectedCells(), current.current.barValue);
    set(CLOSED);
  }, [set, write]);

  const column = columnOf(state.currentColumn);
  const selected = inputs.selectedCells();
  const firstKey = selected.length > 0 ? parseCellKey(selected[0]!)?.rowKey : undefined;
  const firstValue = column && firstKey ? inputs.rowByKey(firstKey)?.[column.key] : undefined;
  const formulaPreview = useMemo(
    () => (isNumericColumn(column) && state.editing ? barFormulaPreview(state.barValue, firstValue ?? null, selected.length) : ''),
    [column, state.editing, state.barValue, firstValue, selected.length],
  );

  return { state, formulaPreview, startEditing, setBarValue, applyEdit, cancelEdit, commit, fill };
}
