// What a GenericTable is given. Only `data`, `columns` and `keyExtractor` are required; the
// table keeps no records of its own and reports every change through these callbacks.
import type { ComponentType, ReactNode } from 'react';
import type { EntityRecord } from '../../../core/coreTypes';
import type { ViewPreset } from '../../views/utils/viewPresetTypes';
import type { TableColumn } from '../columns/TableColumn';
import type { ActiveFilter } from '../filters/ActiveFilter';
import type { FilterSpec } from '../filters/FilterSpec';
import type { TableMode } from '../selection/TableMode';
import type { InsertionPositions } from '../utils/InsertionPositions';
import type { TableData } from '../utils/TableData';
import type { GenericTableBodyProps } from './GenericTableBodyProps';

/** The pager of paged data; its `displayedItemIds` give the rows and their order. */
export interface TablePagination {
  displayedItemIds: readonly string[];
  currentPage: number;
  totalPages: number;
  isLoading: boolean;
  previousPage: () => void;
  nextPage: () => void;
  /** Page number from 1. */
  goToPage: (page: number) => void;
}

export interface SortState {
  field: string;
  direction: 'ASC' | 'DESC';
}

/** A button the caller adds to the action strip. */
export interface TableExtraAction {
  id: string;
  icon: ReactNode;
  tooltip: string;
  /** Why the action is locked: shown as its tooltip in place of `tooltip`, which stays its name. */
  reason?: string;
  onClick: () => void;
  disabled?: boolean;
  variant?: string;
}

export interface TableSelectionChange {
  selectedRows: ReadonlySet<string>;
  mode: TableMode;
}

export interface GenericTableProps {
  data: TableData;
  columns: readonly TableColumn[];
  keyExtractor: (record: EntityRecord) => string;
  pagination?: TablePagination;
  getCachedItem?: (key: string) => EntityRecord | undefined;
  insertionPositions?: InsertionPositions;
  createdItemIds?: ReadonlySet<string>;
  registerInsertion?: (newKey: string, afterKey: string | null) => void;
  isCreatedItem?: (key: string) => boolean;
  isCellModified?: (key: string, columnKey: string) => boolean;
  dirtyIds?: readonly string[];
  entityName?: string;
  onUpdateItem?: (key: string, changes: Record<string, unknown>) => void;
  onUpdateItemsBatch?: (updates: { id: string; updates: Record<string, unknown> }[]) => void;
  onSave?: () => Promise<unknown>;
  onSaveItem?: (key: string) => Promise<unknown>;
  onCreateItem?: (initialValues: Record<string, unknown>, options: { openSheet?: boolean }) => string | null;
  onMarkForDeletion?: (key: string) => void;
  onUnmarkForDeletion?: (key: string) => void;
  isMarkedForDeletion?: (key: string) => boolean;
  onRevertAll?: () => void;
  onRefresh?: () => void;
  isRefreshing?: boolean;
  onRowDoubleClick?: (record: EntityRecord) => void;
  onCellDoubleClick?: (record: EntityRecord, columnKey: string) => void;
  onRowMiddleClick?: (record: EntityRecord) => void;
  onOpenMultiple?: (keys: ReadonlySet<string>) => void;
  onSelectionChange?: (change: TableSelectionChange) => void;
  focusRowRequest?: { rowId: string; tick: number } | null;
  availableModes?: readonly TableMode[];
  defaultMode?: TableMode;
  sortState?: SortState | null;
  onSortChange?: (sort: SortState | null) => void;
  filterSpecs?: readonly FilterSpec[];
  activeFilters?: readonly ActiveFilter[];
  onFilterChange?: (filters: ActiveFilter[]) => void;
  filterPresets?: readonly ViewPreset[];
  onApplyFilterPreset?: (presetId: string) => void;
  currentFilterPresetId?: string | null;
  extraActions?: readonly TableExtraAction[] | ((change: TableSelectionChange) => readonly TableExtraAction[]);
  onPreview?: () => void;
  isPreviewDisabled?: boolean;
  onOpenConfig?: () => void;
  compact?: boolean;
  /**
   * Rows drawn beyond each end of the scrolled view, 12 when not given. Fewer rows make each
   * frame that adds rows cheaper; the margin is what a fast wheel, which the compositor scrolls
   * ahead of the page, can uncover before the page draws the new rows.
   */
  rowOverscan?: number;
  /**
   * Rows rendered ahead, in the direction of a short scroll, beyond the overscan: rows then
   * change once every `rowLead + 1` one-row steps, `rowLead + 1` at a time (2 when not given).
   */
  rowLead?: number;
  showLocks?: boolean;
  autoHeight?: boolean;
  showBanner?: boolean;
  sectionTitle?: string;
  sectionIcon?: ReactNode;
  bodyComponent?: ComponentType<GenericTableBodyProps>;
  /** A CSS width: an empty leading header cell of that width, counted in the table width. */
  leadingColumnWidth?: string;
}
