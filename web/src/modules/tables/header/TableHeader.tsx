import { ArrowDown, ArrowUp } from 'lucide-react';
import { memo, type MouseEvent, useEffect, useState } from 'react';
import type { TableColumn } from '../columns/TableColumn';
import { tableText } from '../editing/tableText';
import type { TableMode } from '../selection/TableMode';
import { ColumnMenu } from './ColumnMenu';
import type { ColumnWidths } from './ColumnWidths';
import type { SortState } from '../components/GenericTableProps';
import { sortFieldOf } from './sortFieldOf';
import { type ColumnWindow, drawnColumns, sameColumnWindow } from '../utils/columnWindowOf';
import './TableHeader.css';

export interface TableHeaderProps {
  columns: readonly TableColumn[];
  mode: TableMode;
  /** Cell mode: a click on a header selects the column. */
  onHeaderClick?: (columnKey: string) => void;
  headerClassName?: (columnKey: string) => string | undefined;
  sortState?: SortState | null;
  onSortChange?: (sort: SortState | null) => void;
  /** Stable functions; `resizingKey` is read from here too. */
  widths: ColumnWidths;
  leadingColumnWidth?: string;
  /**
   * The columns the rows draw (see `useColumnWindow`): the header draws the same ones, and one
   * empty cell on each side keeps the width of the others. Absent or null: every column.
   */
  columnWindow?: ColumnWindow | null;
}

const ALIGN = { left: 'text-left', center: 'text-center', right: 'text-right' } as const;
const START_WIDTH = 128;

interface OpenMenu {
  column: TableColumn;
  anchor: HTMLElement;
  width: number;
}

function HeaderRow({ columns, mode, onHeaderClick, headerClassName, sortState, onSortChange, widths, leadingColumnWidth, columnWindow }: TableHeaderProps) {
  const [menu, setMenu] = useState<OpenMenu | null>(null);
  const cellMode = mode === 'cells';
  const { first, last } = drawnColumns(columnWindow, columns.length);
  // Assistive technology counts the columns from one, the leading one included.
  const base = leadingColumnWidth !== undefined ? 2 : 1;
  // A menu whose column scrolled out of the drawn ones has lost its anchor: it closes.
  const menuIndex = menu ? columns.findIndex((c) => c.key === menu.column.key) : -1;
  const menuDrawn = menuIndex >= first && menuIndex <= last;
  useEffect(() => {
    if (menu && !menuDrawn) setMenu(null);
  }, [menu, menuDrawn]);
  return (
    <thead className="sticky top-0 z-10 bg-base-200 text-base-content/80 shadow-sm" data-table-header="">
      <tr>
        {leadingColumnWidth !== undefined && <th aria-colindex={1} data-leading-column="true" style={{ width: leadingColumnWidth, minWidth: leadingColumnWidth, maxWidth: leadingColumnWidth }} />}
        {first > 0 && <th className="generic-table-gap" colSpan={first} aria-hidden="true" />}
        {columns.slice(first, last + 1).map((column, offset) => {
          const columnIndex = first + offset;
          const width = widths.currentWidth(column.key, column.width);
          const sorted = !!sortState && sortState.field === sortFieldOf(column);
          const openMenu = (event: MouseEvent<HTMLButtonElement>) => {
            event.stopPropagation();
            const th = event.currentTarget.closest('th');
            setMenu({ column, anchor: event.currentTarget, width: th?.getBoundingClientRect().width || START_WIDTH });
          };
          return (
            <th
              key={column.key}
              aria-colindex={base + columnIndex}
              data-column-key={column.key}
              className={[
                'relative whitespace-nowrap',
                ALIGN[column.align ?? 'left'],
                cellMode ? 'cursor-pointer select-none hover:bg-base-300' : '',
                widths.resizingKey === column.key ? 'bg-primary/10' : '',
                headerClassName?.(column.key) ?? '',
              ].join(' ')}
              style={{ width, minWidth: width, maxWidth: width }}
              onClick={cellMode && onHeaderClick ? () => onHeaderClick(column.key) : undefined}
            >
              <div className="flex items-center gap-1 overflow-hidden">
                {column.editable === false && <span className="table-header-icon table-header-icon-lock text-base-content/40" data-header-lock="" aria-hidden="true" />}
                <span className="truncate" data-header-label="">
                  {column.header}
                </span>
                <button
                  type="button"
                  className="btn btn-ghost btn-xs btn-square ml-auto shrink-0"
                  title={tableText('header.columnOptions')}
                  aria-label={tableText('header.columnOptions')}
                  data-column-options=""
                  onClick={openMenu}
                >
                  {sorted ? (
                    sortState!.direction === 'ASC' ? (
                      <ArrowUp size={12} className="text-primary" data-sort-icon="ASC" />
                    ) : (
                      <ArrowDown size={12} className="text-primary" data-sort-icon="DESC" />
                    )
                  ) : (
                    <span className="table-header-icon table-header-icon-options text-base-content/40" aria-hidden="true" />
                  )}
                </button>
              </div>
              <div
                role="separator"
                aria-orientation="vertical"
                data-column-resize-handle=""
                className="absolute right-0 top-0 h-full w-1 cursor-col-resize hover:bg-primary/40 active:bg-primary/60"
                onMouseDown={(event) => {
                  if (event.button !== 0) return;
                  event.preventDefault();
                  event.stopPropagation();
                  const th = event.currentTarget.parentElement;
                  widths.startResize(column.key, event.clientX, th?.getBoundingClientRect().width || START_WIDTH);
                }}
                onClick={(event) => event.stopPropagation()}
                onDoubleClick={(event) => {
                  event.stopPropagation();
                  widths.autoFit(column.key);
                }}
              />
            </th>
          );
        })}
        {last < columns.length - 1 && <th className="generic-table-gap" colSpan={columns.length - 1 - last} aria-hidden="true" />}
      </tr>
      {menu && menuDrawn && (
        <ColumnMenu
          column={menu.column}
          anchor={menu.anchor}
          currentWidth={menu.width}
          sortState={sortState}
          onSortChange={onSortChange}
          onSetWidth={(w) => widths.setWidth(menu.column.key, w)}
          onClose={() => setMenu(null)}
        />
      )}
    </thead>
  );
}

const sameColumn = (a: TableColumn, b: TableColumn) =>
  a.key === b.key &&
  a.header === b.header &&
  a.width === b.width &&
  a.editable === b.editable &&
  a.sortable === b.sortable &&
  a.sortField === b.sortField &&
  a.align === b.align;

/**
 * Whether the header may skip a render: only the mode, the column being resized, the
 * leading width, the sort and what each column shows count. Callbacks must keep their
 * identity (the table passes stable ones); widths written by a drag reach the cells directly.
 */
function sameHeader(a: TableHeaderProps, b: TableHeaderProps): boolean {
  return (
    a.mode === b.mode &&
    a.widths.resizingKey === b.widths.resizingKey &&
    a.leadingColumnWidth === b.leadingColumnWidth &&
    sameColumnWindow(a.columnWindow, b.columnWindow) &&
    a.sortState?.field === b.sortState?.field &&
    a.sortState?.direction === b.sortState?.direction &&
    !!a.onSortChange === !!b.onSortChange &&
    a.columns.length === b.columns.length &&
    a.columns.every((column, i) => sameColumn(column, b.columns[i]!))
  );
}

/**
 * The sticky header row of a table: titles, sort state, the column menu and resize handles,
 * for the columns the rows draw (a wide list's header of 23 columns drew the 12 out of view
 * too: their style, layout and paint in every open).
 */
export const TableHeader = memo(HeaderRow, sameHeader);
