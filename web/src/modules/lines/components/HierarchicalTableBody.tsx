// The body of a line table: the generic table's body contract, each row with its hierarchy
// cell and its tree classes (type in bold, composite colour) after the table's own. Rows are
// keyed by slot (see nextRowSlots): a scroll down hands the elements of the rows leaving above
// to the rows entering below.
import { useContext, useRef } from 'react';
import type { GenericTableBodyProps } from '../../tables/components/GenericTableBodyProps';
import { rowPropsOf } from '../../tables/components/rowPropsOf';
import { TableBodyFrame } from '../../tables/components/TableBodyFrame';
import { HierarchicalRow } from './HierarchicalRow';
import { HierarchyContext } from './HierarchyContext';
import { nextRowSlots } from '../utils/rowSlots';

/** Whether a row element holds state set outside React that would go with it to another row. */
function holdsOutsideState(row: Element): boolean {
  const active = row.ownerDocument.activeElement;
  return (active !== null && row.contains(active)) || row.classList.contains('dnd-active') || row.querySelector('[data-flashing], [data-ws-flash]') !== null;
}

type RowRef = (element: Element | null) => void;

/**
 * The slots of the drawn rows and, per slot, the ref its row element gets: the row's own
 * measuring ref, made again when the slot passes to another row, so that the virtual list
 * measures the element under its new row; it also keeps the slot's element.
 */
function useRowSlots(keys: readonly string[], measureRow: RowRef) {
  const slots = useRef<Map<string, number>>(new Map());
  const elements = useRef(new Map<number, Element>());
  const refs = useRef(new Map<number, { key: string; measureRow: RowRef; ref: RowRef }>());
  const next = nextRowSlots(slots.current, keys, (slot) => {
    const element = elements.current.get(slot);
    return element !== undefined && element.isConnected && !holdsOutsideState(element);
  });
  slots.current = next;
  const used = new Set(next.values());
  for (const slot of refs.current.keys()) if (!used.has(slot)) refs.current.delete(slot);
  const refOf = (key: string): { slot: number; ref: RowRef } => {
    const slot = next.get(key)!;
    let entry = refs.current.get(slot);
    if (entry === undefined || entry.key !== key || entry.measureRow !== measureRow) {
      const ref: RowRef = (element) => {
        if (element) elements.current.set(slot, element);
        else elements.current.delete(slot);
        measureRow(element);
      };
      entry = { key, measureRow, ref };
      refs.current.set(slot, entry);
    }
    return { slot, ref: entry.ref };
  };
  return refOf;
}

export function HierarchicalTableBody(props: GenericTableBodyProps) {
  const context = useContext(HierarchyContext);
  if (context === null) throw new Error('HierarchicalTableBody is the body of a HierarchicalGenericTable');
  const keys: string[] = [];
  for (const item of props.virtualItems) {
    const row = props.rows[item.index];
    if (row) keys.push(row.key);
  }
  const slotOf = useRowSlots(keys, props.measureRow);
  const flat = context.isFlatMode;
  return (
    <TableBodyFrame body={props}>
      {props.virtualItems.map((item) => {
        const row = props.rows[item.index];
        if (!row) return null;
        const rowProps = rowPropsOf(props, row, item.index);
        const { slot, ref } = slotOf(row.key);
        rowProps.measureRow = ref;
        const type = typeof row.record.Type === 'string' ? row.record.Type : '';
        if (context.rowTypes[type]?.bold) rowProps.className += ' font-semibold';
        const extra = context.rowClassNameByItemId.get(row.key);
        if (extra) rowProps.className += ` ${extra}`;
        return (
          <HierarchicalRow
            key={slot}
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
