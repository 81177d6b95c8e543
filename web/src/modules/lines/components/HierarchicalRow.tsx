// One row of a line table: the hierarchy cell, then the data cells exactly as the generic
// table draws them. It re-renders only when what it shows changed.
import { memo } from 'react';
import { GenericTableRow, sameRowProps } from '../../tables/components/GenericTableRow';
import type { GenericTableRowProps } from '../../tables/components/GenericTableRow';
import { HierarchyCell, type HierarchyCellProps } from './HierarchyCell';
import type { HierarchyContextValue } from './HierarchyContext';

/** The generic row's props and what the hierarchy cell draws (its line is the row's record). */
export interface HierarchicalRowProps extends GenericTableRowProps, Omit<HierarchyCellProps, 'line'> {}

// The context object changes with the expansion and the maps; a row compares only what it reads.
function sameContext(a: HierarchyContextValue, b: HierarchyContextValue): boolean {
  return (
    a === b ||
    (a.isFlatMode === b.isFlatMode &&
      a.rowTypes === b.rowTypes &&
      a.typeImages === b.typeImages &&
      a.labels === b.labels &&
      a.isCompact === b.isCompact &&
      a.isColored === b.isColored &&
      a.disableDnD === b.disableDnD &&
      a.toggleExpansion === b.toggleExpansion)
  );
}

function same(a: HierarchicalRowProps, b: HierarchicalRowProps): boolean {
  return (
    sameRowProps(a, b) &&
    a.level === b.level &&
    a.isExpanded === b.isExpanded &&
    a.hasChildren === b.hasChildren &&
    a.siblingPosition === b.siblingPosition &&
    a.isDraggable === b.isDraggable &&
    a.dragDisabled === b.dragDisabled &&
    sameContext(a.context, b.context)
  );
}

export const HierarchicalRow = memo(function HierarchicalRow(props: HierarchicalRowProps) {
  const { level, isExpanded, hasChildren, siblingPosition, isDraggable, dragDisabled, context, ...rowProps } = props;
  return (
    <GenericTableRow
      {...rowProps}
      markRowId
      leading={
        <HierarchyCell
          line={props.row.record}
          level={level}
          isExpanded={isExpanded}
          hasChildren={hasChildren}
          siblingPosition={siblingPosition}
          isDraggable={isDraggable}
          dragDisabled={dragDisabled}
          context={context}
        />
      }
    />
  );
}, same);
