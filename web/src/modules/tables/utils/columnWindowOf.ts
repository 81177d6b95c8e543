/** The columns a row draws: indexes `first` to `last`, both included. */
export interface ColumnWindow {
  first: number;
  last: number;
}

/**
 * The columns of a grid scrolled to `scrollLeft` that are in view or within `overscan`
 * pixels of it; `leading` is the width of a column drawn before the first one (the hierarchy
 * column of line tables). Null when every column is drawn: a grid that has no width yet (not
 * laid out) or one wide enough for all of them.
 */
export function columnWindowOf(widths: readonly number[], leading: number, scrollLeft: number, viewWidth: number, overscan: number): ColumnWindow | null {
  if (viewWidth <= 0 || widths.length === 0) return null;
  const from = scrollLeft - overscan;
  const to = scrollLeft + viewWidth + overscan;
  let first = -1;
  let last = -1;
  let left = leading;
  for (let i = 0; i < widths.length; i++) {
    const right = left + widths[i]!;
    if (right > from && left < to) {
      if (first < 0) first = i;
      last = i;
    }
    left = right;
  }
  // Scrolled past every column (a grid wider than its table): keep the last one.
  if (first < 0) first = last = widths.length - 1;
  return first === 0 && last === widths.length - 1 ? null : { first, last };
}

/**
 * The indexes of the columns drawn among `count`, both included, for `columnWindow` (null or
 * absent: every column), kept within the columns there are: what a row and the header draw.
 */
export function drawnColumns(columnWindow: ColumnWindow | null | undefined, count: number): ColumnWindow {
  const last = Math.min(columnWindow?.last ?? count - 1, count - 1);
  return { first: Math.max(0, Math.min(columnWindow?.first ?? 0, last)), last };
}

export function sameColumnWindow(a: ColumnWindow | null | undefined, b: ColumnWindow | null | undefined): boolean {
  return a === b || (!!a && !!b && a.first === b.first && a.last === b.last) || (!a && !b);
}
