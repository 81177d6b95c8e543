import type { VirtualItem, Virtualizer } from '@tanstack/react-virtual';
import { memo, useMemo, useRef } from 'react';
import type { ComponentType, MutableRefObject, RefObject } from 'react';
import { useTableVirtualWindow } from '../hooks/useTableVirtualWindow';
import type { GenericTableBodyProps } from './GenericTableBodyProps';

/** What the body gets from the table; the window adds the rows of the scroll position. */
export type TableWindowInputs = Omit<GenericTableBodyProps, 'virtualItems' | 'paddingTop' | 'paddingBottom' | 'measureRow' | 'scrolling'>;

export interface GenericTableWindowProps {
  gridRef: RefObject<HTMLDivElement | null>;
  grid: HTMLDivElement | null;
  rowKeys: readonly string[];
  compact: boolean;
  initialOffset: number;
  /** Rows drawn beyond each end of the scroll window (the window's own number when not given). */
  overscan?: number;
  /** Rows rendered ahead on a short scroll (the window's own number when not given). */
  lead?: number;
  Body: ComponentType<GenericTableBodyProps>;
  inputs: TableWindowInputs;
  /** Where the table reaches the virtualizer (scrolling to a row or a cell). */
  virtualizerRef: MutableRefObject<Virtualizer<HTMLDivElement, Element> | null>;
}

/** Whether two windows hold the same rows at the same places. */
function sameItems(a: readonly VirtualItem[], b: readonly VirtualItem[]): boolean {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) {
    const x = a[i]!;
    const y = b[i]!;
    if (x.index !== y.index || x.key !== y.key || x.start !== y.start || x.size !== y.size) return false;
  }
  return true;
}

/**
 * The body over the rows of the scroll window. Scrolling re-renders this alone, not the
 * table's banner, header or status bar; and the body itself only when the window's rows
 * changed: the virtual list answers a new list of rows at every scroll step, equal to the
 * last one on most steps (see `createStickyRange`).
 */
export const GenericTableWindow = memo(function GenericTableWindow(props: GenericTableWindowProps) {
  const { Body, inputs } = props;
  const { virtualizer, measureRow, paddingTop, paddingBottom } = useTableVirtualWindow(props.gridRef, props.rowKeys, props.compact, props.initialOffset, props.grid, props.overscan, props.lead);
  props.virtualizerRef.current = virtualizer;
  const answered = virtualizer.getVirtualItems();
  const kept = useRef(answered);
  if (kept.current !== answered && !sameItems(kept.current, answered)) kept.current = answered;
  const virtualItems = kept.current;
  const scrolling = virtualizer.isScrolling;
  return useMemo(
    () => <Body {...inputs} virtualItems={virtualItems} paddingTop={paddingTop} paddingBottom={paddingBottom} measureRow={measureRow} scrolling={scrolling} />,
    [Body, inputs, virtualItems, paddingTop, paddingBottom, measureRow, scrolling],
  );
});
