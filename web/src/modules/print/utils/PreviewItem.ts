import type { ReactNode } from 'react';

/** One part of a split row's designation, with the row height it is expected to take. */
export interface DesignationChunk {
  designationHtml: string;
  heightMm: number;
}

export interface PreviewRow {
  id: string;
  node: ReactNode;
  /** This row starts a new page. */
  forcePageBreak?: boolean;
  /** A spacer row, dropped at a page break. */
  trimAtBreak?: boolean;
  /** The node of one part of the row once it is split across pages. */
  renderChunk?: (chunk: DesignationChunk, isFirst: boolean) => ReactNode;
}

export type GroupWrap = (header: ReactNode, rows: ReactNode) => ReactNode;

/** What a template hands the preview, in document order. */
export type PreviewItem =
  | { kind: 'atomic'; id: string; node: ReactNode; forcePageBreak?: boolean }
  | { kind: 'row-group'; id: string; header: ReactNode; rows: PreviewRow[]; wrap?: GroupWrap; forcePageBreak?: boolean };

/** What a page holds. */
export type PageEntry =
  | { kind: 'atomic'; id: string; node: ReactNode }
  | { kind: 'row-group-segment'; id: string; header: ReactNode; rows: { id: string; node: ReactNode }[]; wrap?: GroupWrap };
