import type { Virtualizer } from '@tanstack/react-virtual';
import { memo } from 'react';
import type { ComponentType, MutableRefObject, RefObject } from 'react';
import { useCellStateStripes } from '../hooks/useCellStateStripes';
import { useTableVirtualWindow } from '../hooks/useTableVirtualWindow';
import type { GenericTableBodyProps } from './GenericTableBodyProps';

/** What the body gets from the table; the window adds the rows of the scroll position. */
export type TableWindowInputs = Omit<GenericTableBodyProps, 'virtualItems' | 'paddingTop' | 'paddingBottom' | 'measureRow'>;

export interface GenericTableWindowProps {
  gridRef: RefObject<HTMLDivElement | null>;
  grid: HTMLDivElement | null;
  rowKeys: readonly string[];
  compact: boolean;
  initialOffset: number;
  Body: ComponentType<GenericTableBodyProps>;
  inputs: TableWindowInputs;
  /** Where the table reaches the virtualizer (scrolling to a row or a cell). */
  virtualizerRef: MutableRefObject<Virtualizer<HTMLDivElement, Element> | null>;
}

/**
 * The body over the rows of the scroll window. Scrolling re-renders this alone, not the
 * table's banner, header or status bar.
 */
export const GenericTableWindow = memo(function GenericTableWindow(props: GenericTableWindowProps) {
  const { Body, inputs } = props;
  const { virtualizer, paddingTop, paddingBottom } = useTableVirtualWindow(props.gridRef, props.rowKeys, props.compact, props.initialOffset, props.grid);
  props.virtualizerRef.current = virtualizer;
  const virtualItems = virtualizer.getVirtualItems();
  useCellStateStripes(props.grid, inputs.rows, virtualItems[0]?.index ?? -1, virtualItems.at(-1)?.index ?? -1, inputs.columnWindow);
  return <Body {...inputs} virtualItems={virtualItems} paddingTop={paddingTop} paddingBottom={paddingBottom} measureRow={virtualizer.measureElement} />;
});
