import { ChevronLeft, ChevronRight, Settings } from 'lucide-react';
import { type KeyboardEvent, useState } from 'react';
import { tableText } from '../editing/tableText';
import type { TablePagination } from '../components/GenericTableProps';
import type { TableMode } from '../selection/TableMode';
import { readGoToPage } from './readGoToPage';

// Made once: an element kept from render to render is not drawn again (lucide builds every
// icon's SVG anew at each render, and a list's toolbar renders several times as it opens).
const SETTINGS_ICON = <Settings size={14} />;
const PREVIOUS_ICON = <ChevronLeft size={14} />;
const NEXT_ICON = <ChevronRight size={14} />;

export interface TableStatusBarProps {
  mode: TableMode;
  hasActiveFilters?: boolean;
  filteredCount: number;
  totalCount: number;
  pagination?: TablePagination;
  onOpenConfig?: () => void;
}

/** The bar under the grid: the column configuration button, and the row count or the pager. */
export function TableStatusBar({ mode, hasActiveFilters, filteredCount, totalCount, pagination, onOpenConfig }: TableStatusBarProps) {
  const [entry, setEntry] = useState('');
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key !== 'Enter' || !pagination) return;
    event.preventDefault();
    const page = readGoToPage(entry, pagination.totalPages);
    if (page === null) return;
    pagination.goToPage(page);
    setEntry('');
  };
  const count = mode === 'rows' && hasActiveFilters ? filteredCount : totalCount;
  return (
    <div className="flex items-center gap-2 rounded-box border border-base-300 px-2 py-1 shadow-sm" data-table-status-bar="">
      {onOpenConfig && (
        <button
          type="button"
          className="btn btn-circle btn-ghost btn-xs"
          title={tableText('statusBar.configureColumns')}
          aria-label={tableText('statusBar.configureColumns')}
          onClick={onOpenConfig}
        >
          {SETTINGS_ICON}
        </button>
      )}
      {!pagination && (
        <span className="font-bold text-primary" data-row-count="">
          {count}
        </span>
      )}
      {pagination && (
        <div className="ml-auto flex items-center gap-2" data-pager="">
          <span className="text-xs text-base-content/75" data-page-label="">
            {/* An empty list is still one page, the one shown. */}
            {tableText('statusBar.page', { current: pagination.currentPage, total: Math.max(1, pagination.totalPages) })}
          </span>
          <button
            type="button"
            className="btn btn-ghost btn-xs btn-square"
            title={tableText('statusBar.previousPage')}
            aria-label={tableText('statusBar.previousPage')}
            data-page-previous=""
            disabled={pagination.isLoading || pagination.currentPage <= 1}
            onClick={pagination.previousPage}
          >
            {PREVIOUS_ICON}
          </button>
          <button
            type="button"
            className="btn btn-ghost btn-xs btn-square"
            title={tableText('statusBar.nextPage')}
            aria-label={tableText('statusBar.nextPage')}
            data-page-next=""
            disabled={pagination.isLoading || pagination.currentPage >= pagination.totalPages}
            onClick={pagination.nextPage}
          >
            {NEXT_ICON}
          </button>
          <label className="flex items-center gap-1 text-xs">
            {tableText('statusBar.goTo')}
            <input
              type="number"
              className="input input-xs w-16"
              data-go-to-page=""
              min={1}
              max={pagination.totalPages}
              placeholder={String(pagination.currentPage)}
              disabled={pagination.isLoading}
              value={entry}
              onChange={(event) => setEntry(event.target.value)}
              onKeyDown={onKeyDown}
            />
          </label>
        </div>
      )}
    </div>
  );
}
