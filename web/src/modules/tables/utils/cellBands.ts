import type { CSSProperties } from 'react';
import type { CellEdges } from './cellEdges';
import { type DashedBands, dashedBands } from './dashedBands';

/**
 * The dashed outline of a marked cell (modified or invalid) as a short key: "p" (modified, the
 * primary colour) or "e" (invalid, the error colour), then 1 or 0 for its top, bottom, left and
 * right edges. Null for a cell that is not marked or whose every side borders another marked cell.
 */
export type BandKey = string;

/** Whether a cell is marked, by the row it is in and its column. */
export interface CellMarks {
  /** The row was created here: every cell of it is marked modified. */
  created: boolean;
  modified: ReadonlySet<string>;
  invalid: (columnKey: string) => boolean;
}

/**
 * The outline key of the cell of `columns[columnIndex]` in the row marked by `own`, between the
 * rows above and below marked by `above` and `below` (null at the ends of the table), so that a
 * block of adjacent marked cells is outlined once along its outer edges. The neighbours are read
 * from the rows and columns themselves, drawn or not: a block keeps its outline as it scrolls.
 */
export function cellBandKey(columns: readonly { key: string }[], columnIndex: number, own: CellMarks, above: CellMarks | null, below: CellMarks | null): BandKey | null {
  const key = columns[columnIndex]!.key;
  const invalid = own.invalid(key);
  if (!invalid && !isMarked(own, key)) return null;
  const left = columnIndex > 0 && isMarked(own, columns[columnIndex - 1]!.key);
  const right = columnIndex + 1 < columns.length && isMarked(own, columns[columnIndex + 1]!.key);
  const top = above !== null && isMarked(above, key);
  const bottom = below !== null && isMarked(below, key);
  if (top && bottom && left && right) return null;
  return `${invalid ? 'e' : 'p'}${top ? 0 : 1}${bottom ? 0 : 1}${left ? 0 : 1}${right ? 0 : 1}`;
}

function isMarked(marks: CellMarks, columnKey: string): boolean {
  return marks.created || marks.modified.has(columnKey) || marks.invalid(columnKey);
}

const bandsByKey = new Map<BandKey, DashedBands | null>();
const styleByKey = new Map<BandKey, CSSProperties | undefined>();

/** The still bands of an outline key (its edges in its colour). */
export function bandsOfKey(key: BandKey): DashedBands | null {
  let bands = bandsByKey.get(key);
  if (bands === undefined) {
    const edges: CellEdges = { top: key[1] === '1', bottom: key[2] === '1', left: key[3] === '1', right: key[4] === '1' };
    bands = dashedBands(edges, key[0] === 'e' ? 'var(--color-error)' : 'var(--color-primary)', false);
    bandsByKey.set(key, bands);
  }
  return bands;
}

/** The inline style of an outline key, one object per key (a cell that keeps its key keeps its style). */
export function bandStyle(key: BandKey | null): CSSProperties | undefined {
  if (key === null) return undefined;
  if (!styleByKey.has(key)) {
    const bands = bandsOfKey(key);
    styleByKey.set(
      key,
      bands
        ? { backgroundImage: bands.backgroundImage, backgroundSize: bands.backgroundSize, backgroundPosition: bands.backgroundPosition, backgroundRepeat: bands.backgroundRepeat }
        : undefined,
    );
  }
  return styleByKey.get(key);
}
