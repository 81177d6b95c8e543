import type { CSSProperties } from 'react';

/** The placement of a grid child that spans several columns or rows. */
export function gridCellStyle(span: unknown, rowSpan: unknown): CSSProperties | undefined {
  const columns = typeof span === 'number' && span > 1 ? span : undefined;
  const rows = typeof rowSpan === 'number' && rowSpan > 1 ? rowSpan : undefined;
  if (!columns && !rows) return undefined;
  return {
    gridColumn: columns ? `span ${columns} / span ${columns}` : undefined,
    gridRow: rows ? `span ${rows} / span ${rows}` : undefined,
    height: rows ? '100%' : undefined,
  };
}
