import type { DisplayedRow } from '../utils/DisplayedRow';
import type { GenericTableBodyProps } from './GenericTableBodyProps';
import type { GenericTableRowProps } from './GenericTableRow';

/** What a body hands the row drawn at `index`: its states in the table, read from the body's inputs. */
export function rowPropsOf(body: GenericTableBodyProps, row: DisplayedRow, index: number): GenericTableRowProps {
  const { columns, mode, isCellModified } = body;
  const created = body.isCreated(row.key);
  let modifiedColumns = '';
  if (isCellModified && !created) {
    for (const column of columns) if (isCellModified(row.key, column.key)) modifiedColumns += modifiedColumns === '' ? column.key : `\n${column.key}`;
  }
  return {
    row,
    index,
    columns,
    selected: mode === 'rows' && body.selectedRows.has(row.key),
    crossedOut: body.isCrossedOut(row.key),
    created,
    dirty: body.dirtyKeys.has(row.key),
    selectedColumns: mode === 'cells' ? (body.selectedColumnsByRow.get(row.key) ?? '') : '',
    modifiedColumns,
    entityName: body.entityName,
    showLocks: body.showLocks,
    className: body.rowClassName(row, index),
    isCellReadOnly: body.isCellReadOnly,
    measureRow: body.measureRow,
    renderContent: body.renderCellContent,
    columnWindow: body.columnWindow,
  };
}
