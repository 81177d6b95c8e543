import type { ListColumn } from './ListColumn';

/** Columns a screen gives a table instead of the entity's catalogue, with an optional default view. */
export interface ListCatalog {
  entity?: string;
  columns: ListColumn[];
  defaultView?: { columns: string[]; [flag: string]: unknown };
}
