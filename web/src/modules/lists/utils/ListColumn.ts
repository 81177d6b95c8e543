import type { ColumnDefinition as CatalogueColumn } from '../../../generated/catalogues';
import type { ColumnDefinition } from '../../tables/columns/ColumnDefinition';

/**
 * A column a list may show: as the core's catalogues give it (behaviours named) or as a
 * screen writes it (behaviours as functions), with what a saved view adds.
 */
export type ListColumn = (CatalogueColumn | ColumnDefinition) & {
  visible?: boolean;
  sortDirection?: 'ASC' | 'DESC';
  fkSource?: string;
};
