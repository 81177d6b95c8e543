import { memo, useMemo } from 'react';
import type { ReactNode } from 'react';
import type { EntityRecord, FieldValidation, ValidationEntry } from '../../../core/coreTypes';
import { conflictTimeText, conflictValueText, useConflictAuthor, useFieldConflicts } from '../../../kit/form/useFieldConflicts';
import { controlsText } from '../../../kit/dialogs/controlsText';
import type { TableColumn } from '../columns/TableColumn';
import { type ColumnWindow, drawnColumns, sameColumnWindow } from '../utils/columnWindowOf';
import { rowRenderProbe } from '../hooks/rowRenderProbe';
import { useRowValidation } from '../hooks/useRowValidation';
import { type CellMarks, cellBandKey } from '../utils/cellBands';
import type { DisplayedRow } from '../utils/DisplayedRow';
import { GenericTableCell } from './GenericTableCell';

export interface GenericTableRowProps {
  row: DisplayedRow;
  index: number;
  columns: readonly TableColumn[];
  selected: boolean;
  crossedOut: boolean;
  created: boolean;
  dirty: boolean;
  /** Column keys of the row's selected cells joined by "\n"; "" for none. */
  selectedColumns: string;
  /** Column keys of the row's modified cells joined by "\n"; "" for none. */
  modifiedColumns: string;
  /**
   * The rows displayed just above and below (their keys, created flags and modified columns as
   * above), drawn or not, absent at the ends: the outlines of marked cells join across rows.
   */
  above?: NeighbourRow;
  below?: NeighbourRow;
  entityName?: string;
  showLocks: boolean;
  className: string;
  isCellReadOnly: (row: DisplayedRow, column: TableColumn) => boolean;
  measureRow: (element: Element | null) => void;
  renderContent: (column: TableColumn, record: EntityRecord) => ReactNode;
  /** Cells drawn before the first column (the hierarchy column of line tables). */
  leading?: ReactNode;
  /** Puts the row key on the row element as `data-row-id` (line drags find rows by it). */
  markRowId?: boolean;
  /**
   * The columns drawn when the grid shows only part of them; the others are covered by one
   * empty cell on each side that keeps their width. Absent or null: every column.
   */
  columnWindow?: ColumnWindow | null;
  /** Cells drawn before the first column (`leading`): the cells' column numbers for assistive technology start after them. */
  leadingCount?: number;
  /**
   * For a body that draws its rows in an order of its own: how far the row is moved down from
   * where it falls in the document to its place. The row then also carries its number for
   * assistive technology, which reads rows in the document's order.
   */
  shiftY?: number;
  /** The columns' widths in pixels a cell's text is judged to fit in (see `fitsUnclipped`); absent or null: every cell clips. */
  cellWidths?: readonly number[] | null;
}

/** What a row tells its neighbours' outlines: which of its cells are marked. */
export interface NeighbourRow {
  key: string;
  created: boolean;
  modifiedColumns: string;
}

function sameNeighbour(a: NeighbourRow | undefined, b: NeighbourRow | undefined): boolean {
  return a === b || (a !== undefined && b !== undefined && a.key === b.key && a.created === b.created && a.modifiedColumns === b.modifiedColumns);
}

const columnSet = (joined: string): ReadonlySet<string> => new Set(joined === '' ? [] : joined.split('\n'));

function marksOf(created: boolean, modified: ReadonlySet<string>, validation: ValidationEntry | undefined): CellMarks {
  return { created, modified, invalid: (key) => isInvalid(validation?.[key]) };
}

function isInvalid(validation: FieldValidation | undefined): boolean {
  return validation !== undefined && !validation.isValid;
}

function firstErrorMessage(validation: FieldValidation | undefined): string | null {
  if (!validation || validation.isValid) return null;
  const first = validation.errors[0] as { message?: unknown } | string | undefined;
  if (typeof first === 'string') return first;
  return typeof first?.message === 'string' ? first.message : '';
}

function sameColumns(a: readonly TableColumn[], b: readonly TableColumn[]): boolean {
  if (a === b) return true;
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (a[i]!.key !== b[i]!.key || a[i]!.render !== b[i]!.render) return false;
  return true;
}

/** Whether a row would draw the same; `leading` is compared by identity. */
export function sameRowProps(a: GenericTableRowProps, b: GenericTableRowProps): boolean {
  return (
    a.row.key === b.row.key &&
    a.row.record === b.row.record &&
    a.index === b.index &&
    a.selected === b.selected &&
    a.crossedOut === b.crossedOut &&
    a.created === b.created &&
    a.dirty === b.dirty &&
    a.selectedColumns === b.selectedColumns &&
    a.modifiedColumns === b.modifiedColumns &&
    sameNeighbour(a.above, b.above) &&
    sameNeighbour(a.below, b.below) &&
    a.entityName === b.entityName &&
    a.showLocks === b.showLocks &&
    a.className === b.className &&
    a.isCellReadOnly === b.isCellReadOnly &&
    a.renderContent === b.renderContent &&
    a.leading === b.leading &&
    a.markRowId === b.markRowId &&
    a.leadingCount === b.leadingCount &&
    a.shiftY === b.shiftY &&
    a.cellWidths === b.cellWidths &&
    sameColumnWindow(a.columnWindow, b.columnWindow) &&
    sameColumns(a.columns, b.columns)
  );
}

/** One displayed row; it re-renders only when what it shows changed. */
export const GenericTableRow = memo(function GenericTableRow(props: GenericTableRowProps) {
  const { row, index, columns, selected, crossedOut, created, selectedColumns, modifiedColumns, showLocks } = props;
  const { above, below } = props;
  const validation = useRowValidation(props.entityName, row.key);
  const aboveValidation = useRowValidation(props.entityName, above?.key);
  const belowValidation = useRowValidation(props.entityName, below?.key);
  rowRenderProbe.onRender?.(row.key);
  const selectedSet = useMemo(() => columnSet(selectedColumns), [selectedColumns]);
  const modifiedSet = useMemo(() => columnSet(modifiedColumns), [modifiedColumns]);
  const aboveModified = useMemo(() => columnSet(above?.modifiedColumns ?? ''), [above?.modifiedColumns]);
  const belowModified = useMemo(() => columnSet(below?.modifiedColumns ?? ''), [below?.modifiedColumns]);
  const own = marksOf(created, modifiedSet, validation);
  const aboveMarks = above ? marksOf(above.created, aboveModified, aboveValidation) : null;
  const belowMarks = below ? marksOf(below.created, belowModified, belowValidation) : null;
  const { first, last } = drawnColumns(props.columnWindow, columns.length);
  // Another user's values waiting on cells the user changed too: each such cell says whose and when.
  const conflicts = useFieldConflicts(props.entityName, row.key);
  const author = useConflictAuthor(conflicts[0]?.by);
  const conflictOf = (key: string): string | null => {
    const conflict = conflicts.length === 0 ? undefined : conflicts.find((c) => c.field === key);
    if (!conflict) return null;
    return controlsText('sheet.conflictField', { user: author, time: conflictTimeText(conflict.at), value: conflictValueText(conflict.value) });
  };
  return (
    <tr
      ref={props.measureRow}
      data-index={index}
      data-row-id={props.markRowId ? row.key : undefined}
      className={props.className}
      style={props.shiftY === undefined ? undefined : { transform: `translateY(${props.shiftY}px)` }}
      // The header row is the first.
      aria-rowindex={props.shiftY === undefined ? undefined : index + 2}
    >
      {props.leading}
      {first > 0 && <td className="generic-table-gap" colSpan={first} aria-hidden="true" />}
      {columns.slice(first, last + 1).map((column, offset) => {
        const columnIndex = first + offset;
        return (
        <GenericTableCell
          key={column.key}
          column={column}
          columnIndex={columnIndex}
          ariaColumn={(props.leadingCount ?? 0) + columnIndex + 1}
          rowIndex={index}
          rowKey={row.key}
          record={row.record}
          watchedValue={row.record[column.fkSource ?? column.key]}
          selected={selectedSet.has(column.key)}
          rowSelected={selected}
          crossedOut={crossedOut}
          modified={created || modifiedSet.has(column.key)}
          readOnly={showLocks && !crossedOut && props.isCellReadOnly(row, column)}
          invalidMessage={firstErrorMessage(validation?.[column.key])}
          conflict={conflictOf(column.key)}
          bands={cellBandKey(columns, columnIndex, own, aboveMarks, belowMarks)}
          width={props.cellWidths?.[columnIndex] ?? null}
          renderContent={props.renderContent}
        />
        );
      })}
      {last < columns.length - 1 && <td className="generic-table-gap" colSpan={columns.length - 1 - last} aria-hidden="true" />}
    </tr>
  );
}, sameRowProps);
