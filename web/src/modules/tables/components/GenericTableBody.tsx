import type { GenericTableBodyProps } from './GenericTableBodyProps';
import { GenericTableRow } from './GenericTableRow';
import { GenericTableSpacerRow } from './GenericTableSpacerRow';

/** The standard body: the rows of the virtual window between two spacers. */
export function GenericTableBody(props: GenericTableBodyProps) {
  const { rows, columns, virtualItems, mode, selectedRows, selectedColumnsByRow, isCellModified, showLocks, handlers } = props;
  return (
    <tbody
      data-mode={mode}
      data-show-locks={showLocks ? 'true' : undefined}
      onClick={handlers.onClick}
      onDoubleClick={handlers.onDoubleClick}
      onAuxClick={handlers.onAuxClick}
      onMouseDown={handlers.onMouseDown}
      onMouseOver={handlers.onMouseOver}
    >
      <GenericTableSpacerRow height={props.paddingTop} spanCount={props.spanCount} />
      {virtualItems.map((item) => {
        const row = rows[item.index];
        if (!row) return null;
        const created = props.isCreated(row.key);
        let modifiedColumns = '';
        if (isCellModified && !created) {
          for (const column of columns) if (isCellModified(row.key, column.key)) modifiedColumns += modifiedColumns === '' ? column.key : `\n${column.key}`;
        }
        return (
          <GenericTableRow
            key={row.key}
            row={row}
            index={item.index}
            columns={columns}
            selected={mode === 'rows' && selectedRows.has(row.key)}
            crossedOut={props.isCrossedOut(row.key)}
            created={created}
            dirty={props.dirtyKeys.has(row.key)}
            selectedColumns={mode === 'cells' ? (selectedColumnsByRow.get(row.key) ?? '') : ''}
            modifiedColumns={modifiedColumns}
            entityName={props.entityName}
            showLocks={showLocks}
            className={props.rowClassName(row, item.index)}
            isCellReadOnly={props.isCellReadOnly}
            measureRow={props.measureRow}
            renderContent={props.renderCellContent}
          />
        );
      })}
      <GenericTableSpacerRow height={props.paddingBottom} spanCount={props.spanCount} />
    </tbody>
  );
}
