import type { DisplayedRow } from '../utils/DisplayedRow';
import type { GenericTableBodyProps } from './GenericTableBodyProps';
import type { GenericTableRowProps, NeighbourRow } from './GenericTableRow';

/** Per body render, the marks of each displayed row asked for (each row is also its neighbours' neighbour). */
const marksByBody = new WeakMap<GenericTableBodyProps, Map<number, NeighbourRow | undefined>>();

/** Whether the row displayed at `index` was created here, and its modified columns joined by "\n". */
function marksAt(body: GenericTableBodyProps, index: number): NeighbourRow | undefined {
  let kept = marksByBody.get(body);
  if (kept === undefined) {
    kept = new Map();
    marksByBody.set(body, kept);
  }
  if (kept.has(index)) return kept.get(index);
  const row = body.rows[index];
  let marks: NeighbourRow | undefined;
  if (row !== undefined) {
    const { columns, isCellModified } = body;
    const created = body.isCreated(row.key);
    let modifiedColumns = '';
    if (isCellModified && !created) {
      for (const column of columns) if (isCellModified(row.key, column.key)) modifiedColumns += modifiedColumns === '' ? column.key : `\n${column.key}`;
    }
    marks = { key: row.key, created, modifiedColumns };
  }
  kept.set(index, marks);
  return marks;
}

/** What a body hands the row drawn at `index`: its states in the table, read from the body's inputs. */
export function rowPropsOf(body: GenericTableBodyProps, row: DisplayedRow, index: number): GenericTableRowProps {
  const { columns, mode } = body;
  const own = marksAt(body, index)!;
  return {
    row,
    index,
    columns,
    selected: mode === 'rows' && body.selectedRows.has(row.key),
    crossedOut: body.isCrossedOut(row.key),
    created: own.created,
    dirty: body.dirtyKeys.has(row.key),
    selectedColumns: mode === 'cells' ? (body.selectedColumnsByRow.get(row.key) ?? '') : '',
    modifiedColumns: own.modifiedColumns,
    above: index > 0 ? marksAt(body, index - 1) : undefined,
    below: marksAt(body, index + 1),
    entityName: body.entityName,
    showLocks: body.showLocks,
    className: body.rowClassName(row, index),
    isCellReadOnly: body.isCellReadOnly,
    measureRow: body.measureRow,
    renderContent: body.renderCellContent,
    columnWindow: body.columnWindow,
    cellWidths: body.cellWidths ?? null,
    leadingCount: body.spanCount - columns.length,
  };
}
