// What the rows of a line table read about the tree: per row key its displayed level, parent,
// children flag, sibling position and extra class; the expansion; the row types; the labels.
import { createContext } from 'react';
import type { EntityRecord } from '../../../core/coreTypes';
import type { SiblingPosition } from '../utils/buildLineHierarchy';
import type { RowTypeStyle } from '../../../kit/lines/HierarchyPolicy';
import type { TypeIconImages } from '../../../kit/lines/TypeIconImages';

export interface HierarchyLabels {
  dragDisabled: string;
  dragToReorder: string;
  expand: string;
  collapse: string;
}

export interface HierarchyContextValue {
  levelByItemId: ReadonlyMap<string, number>;
  expandedItems: ReadonlySet<string>;
  hasChildrenByItemId: ReadonlyMap<string, boolean>;
  toggleExpansion(id: string): void;
  isFlatMode: boolean;
  parentIdByItemId: ReadonlyMap<string, string | null>;
  siblingPositionByItemId: ReadonlyMap<string, SiblingPosition>;
  rowClassNameByItemId: ReadonlyMap<string, string>;
  rowTypes: Readonly<Record<string, RowTypeStyle>>;
  /** The row types' icons as CSS images, once made; until then the cells draw them inline. */
  typeImages: TypeIconImages | null;
  canDragRow?: (line: EntityRecord) => boolean;
  labels: HierarchyLabels;
  isCompact: boolean;
  isColored: boolean;
  disableDnD: boolean;
}

export const HierarchyContext = createContext<HierarchyContextValue | null>(null);
