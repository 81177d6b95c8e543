// The shapes the core's line-tree operations take and answer.
import type { EntityRecord } from '../../core/coreTypes';

/** A line of a tree: Id, ParentId (null at the top), Position (order key), Level, Type. */
export type TreeLine = EntityRecord;

/** A row of the displayed tree: the line and its displayed depth. */
export interface VisibleRow {
  item: TreeLine;
  level: number;
  isExpanded: boolean;
  hasChildren: boolean;
}

export interface DropTarget {
  rowId: string | null;
  level: number;
  parentId: string | null;
  insertIndex: number;
}

export interface ResolvedDrop extends DropTarget {
  dropType: 'level-0' | 'level-1' | 'level-2' | 'level-3' | 'forbidden' | null;
  isClamped: boolean;
  isForbidden: boolean;
  dropEdge: 'none' | 'start' | 'end' | 'empty';
}

/** A row of the table ("row", with its id) or a card from the side panel (its kind and record). */
export type DragSource = { kind: 'row'; draggedId: string } | { kind: string; payload: unknown };

/** A policy known to the core: "lineTree" for document lines (nothing under a piece line). */
export interface PolicyRef {
  name?: 'lineTree';
  maxDepth?: number;
  /** The only levels allowed (those the page's own rules kept among the candidates). */
  levels?: readonly number[];
}

/** A level a drop over a row may take, with the parent it would have there. */
export interface DropCandidate {
  level: number;
  parentId: string | null;
}

/** The fields to write on one line. */
export interface LineUpdate {
  id: string;
  updates: Partial<Record<'ParentId' | 'Position' | 'Level', unknown>>;
}

export interface DropOutcome {
  changed: boolean;
  updates: LineUpdate[];
}

/** A new line's fields with its tree fields, and the row it is registered after. */
export interface Insertion {
  fields: Record<string, unknown>;
  anchorId: string | null;
  /** false: the creator places the line with its own defaults (after the last top-level line). */
  placed: boolean;
}
