// Which lines of a tree are expanded (none at first: only the root lines show) and the rows
// that gives. The set lives as long as the table and survives data changes.
import { useCallback, useMemo, useState } from 'react';
import type { EntityRecord } from '../../../core/coreTypes';
import { buildLineHierarchy, type LineHierarchy } from '../utils/buildLineHierarchy';
import { type FlattenedLines, flattenLineHierarchy } from '../utils/flattenLineHierarchy';

export interface HierarchyExpansion {
  expandedItems: ReadonlySet<string>;
  toggleExpansion(id: string): void;
  expandAll(): void;
  collapseAll(): void;
  /** Expands every ancestor of a line; the set stays the same object when all already were. */
  expandAncestors(id: string): void;
  flattenedData: FlattenedLines['rows'];
  siblingPositionById: FlattenedLines['siblingPositionById'];
  hierarchy: LineHierarchy;
}

const NONE: ReadonlySet<string> = new Set();

export function useHierarchyExpansion(lines: readonly EntityRecord[]): HierarchyExpansion {
  const [expandedItems, setExpanded] = useState<ReadonlySet<string>>(NONE);
  const hierarchy = useMemo(() => buildLineHierarchy(lines), [lines]);
  const flattened = useMemo(() => flattenLineHierarchy(hierarchy, expandedItems), [hierarchy, expandedItems]);

  const toggleExpansion = useCallback((id: string) => {
    setExpanded((current) => {
      const next = new Set(current);
      if (!next.delete(id)) next.add(id);
      return next;
    });
  }, []);
  const expandAll = useCallback(() => setExpanded(new Set(hierarchy.parentIds)), [hierarchy]);
  const collapseAll = useCallback(() => setExpanded(NONE), []);
  const expandAncestors = useCallback(
    (id: string) => {
      setExpanded((current) => {
        const missing: string[] = [];
        let parent = hierarchy.parentById.get(id);
        for (let steps = 0; parent !== undefined && steps < lines.length; steps++) {
          const parentId = String(parent.Id);
          if (!current.has(parentId)) missing.push(parentId);
          parent = hierarchy.parentById.get(parentId);
        }
        return missing.length === 0 ? current : new Set([...current, ...missing]);
      });
    },
    [hierarchy, lines.length],
  );

  return {
    expandedItems,
    toggleExpansion,
    expandAll,
    collapseAll,
    expandAncestors,
    flattenedData: flattened.rows,
    siblingPositionById: flattened.siblingPositionById,
    hierarchy,
  };
}
