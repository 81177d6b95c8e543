// The body of a line table: the generic table's body contract, each row with its hierarchy
// cell and its tree classes (type in bold, composite colour) after the table's own.
import { useContext } from 'react';
import type { GenericTableBodyProps } from '../../tables/components/GenericTableBodyProps';
import { rowPropsOf } from '../../tables/components/rowPropsOf';
import { TableBodyFrame } from '../../tables/components/TableBodyFrame';
import { HierarchicalRow } from './HierarchicalRow';
import { HierarchyContext } from './HierarchyContext';

export function HierarchicalTableBody(props: GenericTableBodyProps) {
  const context = useContext(HierarchyContext);
  if (context === null) throw new Error('HierarchicalTableBody is the body of a HierarchicalGenericTable');
  const flat = context.isFlatMode;
  return (
    <TableBodyFrame body={props}>
      {props.virtualItems.map((item) => {
        const row = props.rows[item.index];
        if (!row) return null;
        const rowProps = rowPropsOf(props, row, item.index);
        const type = typeof row.record.Type === 'string' ? row.record.Type : '';
        if (context.rowTypes[type]?.bold) rowProps.className += ' font-semibold';
        const extra = context.rowClassNameByItemId.get(row.key);
        if (extra) rowProps.className += ` ${extra}`;
        return (
          <HierarchicalRow
            key={row.key}
            {...rowProps}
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
    </TableBodyFrame>
  );
}
