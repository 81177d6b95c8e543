// The body of a line table: the generic table's body contract, each row with its hierarchy
// cell and its tree classes (type in bold, composite colour) after the table's own.
import { useContext } from 'react';
import type { GenericTableBodyProps } from '../../tables/components/GenericTableBodyProps';
import { GenericTableSpacerRow } from '../../tables/components/GenericTableSpacerRow';
import { HierarchicalRow } from './HierarchicalRow';
import { HierarchyContext } from './HierarchyContext';

export function HierarchicalTableBody(props: GenericTableBodyProps) {
  const context = useContext(HierarchyContext);
  const { rows, columns, virtualItems, mode, selectedRows, selectedColumnsByRow, isCellModified, showLocks, handlers } = props;
  if (context === null) throw new Error('HierarchicalTableBody is the body of a HierarchicalGenericTable');
  const flat = context.isFlatMode;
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
        const type = typeof row.record.Type === 'string' ? row.record.Type : '';
        let className = props.rowClassName(row, item.index);
        if (context.rowTypes[type]?.bold) className += ' font-semibold';
        const extra = context.rowClassNameByItemId.get(row.key);
        if (extra) className += ` ${extra}`;
        return (
          <HierarchicalRow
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
            className={className}
            isCellReadOnly={props.isCellReadOnly}
            measureRow={props.measureRow}
            renderContent={props.renderCellContent}
            level={flat ? 0 : (context.levelByItemId.get(row.key) ?? 0)}
            isExpanded={!flat && context.expandedItems.has(String(row.record.Id))}
            hasChildren={!flat && (context.hasChildrenByItemId.get(row.key) ?? false)}
            siblingPosition={flat ? 'only' : (context.siblingPositionByItemId.get(row.key) ?? 'only')}
            isDraggable={context.canDragRow ? context.canDragRow(row.record) : true}
            dragDisabled={flat}
            context={context}
          />
        );
      })}
      <GenericTableSpacerRow height={props.paddingBottom} spanCount={props.spanCount} />
    </tbody>
  );
}
