// The body of a line table: the generic table's body contract, each row with its hierarchy
// cell and its tree classes (type in bold, composite colour) after the table's own. Rows are
// keyed by slot, each moved to its place by a translation (see nextRowSlots, rowOrder,
// rowPlacements): a scroll hands the elements of the rows leaving at one end to the rows
// entering at the other, and while it scrolls no row element moves in the document, so a
// step's work is the rows it changes: no element taken out and put back, no other row's
// style, layout or paint. At rest the elements stand in the rows' order again.
import { useContext, useRef } from 'react';
import type { GenericTableBodyProps } from '../../tables/components/GenericTableBodyProps';
import { rowPropsOf } from '../../tables/components/rowPropsOf';
import { TableBodyFrame } from '../../tables/components/TableBodyFrame';
import { HierarchicalRow } from './HierarchicalRow';
import { HierarchyContext } from './HierarchyContext';
import { nextRowSlots, rowOrder, rowPlacements } from '../utils/rowSlots';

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
  const lastOrder = useRef<number[]>([]);
  const flat = context.isFlatMode;
  const drawn: Array<{ slot: number; start: number; size: number; index: number; ref: RowRef }> = [];
  for (const item of props.virtualItems) {
    const row = props.rows[item.index];
    if (!row) continue;
    drawn.push({ ...slotOf(row.key), start: item.start, size: item.size, index: item.index });
  }
  // The rows stand one after another from the body's top, each translated to its place: the
  // space above the first row drawn and below the last is one spacer after them all.
  const frame = { ...props, paddingTop: 0, paddingBottom: props.paddingTop + props.paddingBottom };
  const order = rowOrder(lastOrder.current, drawn, props.scrolling ?? false);
  lastOrder.current = order;
  return (
    <TableBodyFrame body={frame}>
      {rowPlacements(drawn, order).map(({ slot, index, ref, shift }) => {
        const row = props.rows[index]!;
        const rowProps = rowPropsOf(props, row, index);
        rowProps.measureRow = ref;
        rowProps.shiftY = shift;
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
