import type { ViewColumn } from '../utils/viewPresetTypes';

/** What applying a view hands to the list: its visible columns, ids and display flags. */
export interface AppliedView {
  columns: ViewColumn[];
  viewId: string;
  /** The view's filter preset; null for the built-in view or a view without one. */
  presetId: string | null;
  isCompact: boolean;
  isColored: boolean;
  sidebarFilters: boolean;
  showLocks: boolean;
}
