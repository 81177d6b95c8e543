import { type FormEvent, type SyntheticEvent, useEffect, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import type { TableColumn } from '../columns/TableColumn';
import { tableText } from '../editing/tableText';
import { COLUMN_MENU_WIDTH, menuPosition } from './menuPosition';
import type { SortState } from '../components/GenericTableProps';
import { sortFieldOf } from './sortFieldOf';
import { sortLabelKeys } from './sortLabelKeys';

const WIDTH_FIELD = { min: 50, max: 800 } as const;

export interface ColumnMenuProps {
  column: TableColumn;
  anchor: HTMLElement;
  /** The header cell's rendered width when the menu opened. */
  currentWidth: number;
  sortState?: SortState | null;
  onSortChange?: (sort: SortState | null) => void;
  onSetWidth: (width: number) => void;
  onClose: () => void;
}

// Clicks and keys inside the menu stay there: the table never sees them.
const keep = (event: SyntheticEvent) => {
  event.stopPropagation();
  event.nativeEvent.stopPropagation();
};

/** The menu of a column's options button: the sort entries and the width field. */
export function ColumnMenu({ column, anchor, currentWidth, sortState, onSortChange, onSetWidth, onClose }: ColumnMenuProps) {
  const menu = useRef<HTMLDivElement>(null);
  const [width, setWidth] = useState(String(Math.round(currentWidth)));
  const [position] = useState(() => menuPosition(anchor.getBoundingClientRect()));
  const latestClose = useRef(onClose);
  latestClose.current = onClose;

  useEffect(() => {
    const onDown = (event: MouseEvent) => {
      if (!menu.current?.contains(event.target as Node)) latestClose.current();
    };
    const onScroll = (event: Event) => {
      if (!menu.current?.contains(event.target as Node)) latestClose.current();
    };
    document.addEventListener('mousedown', onDown, true);
    window.addEventListener('scroll', onScroll, true);
    return () => {
      document.removeEventListener('mousedown', onDown, true);
      window.removeEventListener('scroll', onScroll, true);
    };
  }, []);

  const field = sortFieldOf(column);
  const sorted = sortState?.field === field;
  const labels = sortLabelKeys(column);
  const choose = (sort: SortState | null) => {
    onSortChange?.(sort);
    onClose();
  };
  const submit = (event: FormEvent) => {
    event.preventDefault();
    const n = parseInt(width, 10);
    if (Number.isInteger(n) && n >= WIDTH_FIELD.min && n <= WIDTH_FIELD.max) onSetWidth(n);
    onClose();
  };

  return createPortal(
    <div
      ref={menu}
      className="fixed rounded-box border border-base-300 bg-base-100 p-1 text-sm shadow-lg"
      style={{ top: position.top, left: position.left, minWidth: COLUMN_MENU_WIDTH, zIndex: 2147483000 }}
      data-column-menu={column.key}
      onMouseDown={keep}
      onClick={keep}
      onDoubleClick={keep}
      onKeyDown={(event) => {
        keep(event);
        if (event.key === 'Escape') onClose();
      }}
    >
      {column.sortable && onSortChange && (
        <>
          <ul className="menu menu-sm w-full p-0">
            {(['ASC', 'DESC'] as const).map((direction) => (
              <li key={direction}>
                <button
                  type="button"
                  data-sort-entry={direction}
                  className={sorted && sortState?.direction === direction ? 'menu-active' : undefined}
                  onClick={() => choose({ field, direction })}
                >
                  {tableText(direction === 'ASC' ? labels.asc : labels.desc)}
                </button>
              </li>
            ))}
            {sorted && (
              <li>
                <button type="button" className="text-error" data-sort-entry="none" onClick={() => choose(null)}>
                  {tableText('header.removeSort')}
                </button>
              </li>
            )}
          </ul>
          <div className="my-1 border-t border-base-300" />
        </>
      )}
      <form className="flex items-center gap-2 px-2 py-1" noValidate onSubmit={submit}>
        <label className="whitespace-nowrap text-xs" htmlFor={`column-width-${column.key}`}>
          {tableText('header.width')}
        </label>
        <input
          id={`column-width-${column.key}`}
          type="number"
          className="input input-xs w-20"
          data-column-width-input=""
          min={WIDTH_FIELD.min}
          max={WIDTH_FIELD.max}
          placeholder="128"
          autoFocus
          value={width}
          onChange={(event) => setWidth(event.target.value)}
        />
      </form>
    </div>,
    document.body,
  );
}
