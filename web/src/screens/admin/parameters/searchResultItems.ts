// The rows a search finds, as the items of a list drawn a screenful at a time: the section and
// subsection titles, and the grid lines of rows as the page's grid flows them.
import type { ParameterDescriptor } from '../adminCatalogues';

export interface RowAt {
  row: ParameterDescriptor;
  index: number;
}

export type ResultItem =
  | { kind: 'section'; key: string; section: string; last: boolean }
  | { kind: 'subsection'; key: string; section: string; subsection: string; last: boolean }
  | { kind: 'rows'; key: string; lines: RowAt[][]; full: boolean; last: boolean };

/**
 * The found rows as the items of the list: each section's title, each subsection's, then its
 * rows packed `columns` to a line of the grid, as the page's grid flows them; a declared line
 * of several settings, or a full-width one, stands alone on its grid line.
 */
export function resultItems(indices: readonly number[], registry: readonly ParameterDescriptor[], columns: number): ResultItem[] {
  const items: ResultItem[] = [];
  let section: string | null = null;
  let subsection: string | null = null;
  let line: RowAt[] | null = null;
  let packed: Extract<ResultItem, { kind: 'rows' }> | null = null;
  for (const index of indices) {
    const row = registry[index]!;
    if (row.section !== section) {
      if (items.length > 0) items[items.length - 1]!.last = true;
      section = row.section;
      subsection = null;
      items.push({ kind: 'section', key: `s:${section}`, section, last: false });
    }
    if (row.subsection !== subsection) {
      subsection = row.subsection;
      line = null;
      packed = null;
      items.push({ kind: 'subsection', key: `h:${section}/${subsection}`, section, subsection, last: false });
    }
    if (row.row && line && line[0]!.row.row === row.row) {
      line.push({ row, index });
      if (packed!.lines.length === 1) packed!.full = true;
      else {
        // The line takes its own grid line, out of the packed ones.
        packed!.lines.pop();
        packed = { kind: 'rows', key: `r:${line[0]!.index}`, lines: [line], full: true, last: false };
        items.push(packed);
      }
      continue;
    }
    line = [{ row, index }];
    const full = !!row.fullWidth;
    if (!packed || full || packed.full || packed.lines.length >= columns) {
      packed = { kind: 'rows', key: `r:${index}`, lines: [], full, last: false };
      items.push(packed);
    }
    packed.lines.push(line);
  }
  if (items.length > 0) items[items.length - 1]!.last = true;
  return items;
}
