import type { TableColumn } from '../columns/TableColumn';

/** The text keys of a column's two sort entries; a relation column sorts as text. */
export function sortLabelKeys(column: Pick<TableColumn, 'type' | 'relation'>): { asc: string; desc: string } {
  const type = column.relation ? 'text' : column.type ?? 'text';
  const family =
    type === 'text' ? 'text' : type === 'number' || type === 'currency' ? 'number' : type === 'date' ? 'date' : type === 'boolean' ? 'boolean' : '';
  return family ? { asc: `header.sort.${family}Asc`, desc: `header.sort.${family}Desc` } : { asc: 'header.sort.asc', desc: 'header.sort.desc' };
}
