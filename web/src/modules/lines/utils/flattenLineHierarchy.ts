// The visible rows of a line tree: depth first, a line's children only under an expanded line.
// A parent cycle in stored data cannot loop: a line is shown at most once.
import type { EntityRecord } from '../../../core/coreTypes';
import type { LineHierarchy, SiblingPosition } from './buildLineHierarchy';
import type { VisibleRow } from '../../../kit/lines/lineTreeTypes';

export interface FlattenedLines {
  rows: VisibleRow[];
  siblingPositionById: ReadonlyMap<string, SiblingPosition>;
}

const idOf = (line: EntityRecord) => String(line.Id ?? '');

function positionOf(index: number, count: number): SiblingPosition {
  if (count === 1) return 'only';
  if (index === 0) return 'first';
  return index === count - 1 ? 'last' : 'middle';
}

export function flattenLineHierarchy(hierarchy: LineHierarchy, expanded: ReadonlySet<string>): FlattenedLines {
  const rows: VisibleRow[] = [];
  const siblingPositionById = new Map<string, SiblingPosition>();
  const seen = new Set<string>();
  const walk = (siblings: readonly EntityRecord[], level: number) => {
    siblings.forEach((item, index) => {
      const id = idOf(item);
      if (seen.has(id)) return;
      seen.add(id);
      const children = hierarchy.childrenById.get(id);
      const isExpanded = expanded.has(id);
      rows.push({ item, level, isExpanded, hasChildren: children !== undefined });
      siblingPositionById.set(id, positionOf(index, siblings.length));
      if (children && isExpanded) walk(children, level + 1);
    });
  };
  walk(hierarchy.roots, 0);
  return { rows, siblingPositionById };
}
