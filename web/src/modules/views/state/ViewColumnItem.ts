import type { DualListItemData } from './DualListItemData';

/** A column definition the views tab can show: what a list's column carries. */
export interface ViewColumnDefinition {
  key: string;
  width?: number;
  alias?: string;
  visible?: boolean;
  excluded?: boolean;
  sortDirection?: 'ASC' | 'DESC';
}

/** A column of the views tab's editor. */
export interface ViewColumnItem<C extends ViewColumnDefinition = ViewColumnDefinition> extends DualListItemData {
  columnConfig: C;
  currentWidth?: number;
  defaultWidth?: number;
  sortDirection?: 'ASC' | 'DESC';
  isSortable: true;
}
