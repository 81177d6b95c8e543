import type { LucideIcon } from 'lucide-react';
import type { EntityRecord } from '../../core/coreTypes';
import type { PolicyRef } from './lineTreeTypes';

/** How the lines of one type show: icon, text colour, card colours, semi-bold or not. */
export interface RowTypeStyle {
  Icon?: LucideIcon;
  colorClass?: string;
  cardClass?: string;
  bold?: boolean;
}

/** What a line table allows and how it colours its rows; every member is optional. */
export interface HierarchyPolicy {
  rowTypes?: Readonly<Record<string, RowTypeStyle>>;
  /** An extra class of a row, given its ancestors from the parent upward. */
  getRowClassName?: (line: EntityRecord, ancestors: readonly EntityRecord[]) => string | undefined | null;
  /** The extra classes of every line at once, by id (the core's, for document lines). */
  getRowClassNames?: (lines: readonly EntityRecord[]) => Readonly<Record<string, string>>;
  canDragRow?: (line: EntityRecord) => boolean;
  /** Whether a dragged line may land under that parent (null: the top) at that level. */
  canDrop?: (line: EntityRecord, parent: EntityRecord | null, level: number) => boolean;
  /** The same for a card dragged from outside the table. */
  canDropExternal?: (kind: string, payload: unknown, parent: EntityRecord | null, level: number) => boolean;
  /** The placement rules the core applies when it resolves a drop (nothing under a piece line). */
  drop?: PolicyRef;
  /** Every target level at or above it is refused (4 by default). */
  maxDepth?: number;
}
