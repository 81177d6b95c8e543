// The leading cell of a line row: connector slots around the type icon, the drag handle and
// the expander; a slot draws the connector only at the row's own displayed level.
import { ChevronDown, ChevronRight } from 'lucide-react';
import type { EntityRecord } from '../../../core/coreTypes';
import type { SiblingPosition } from '../utils/buildLineHierarchy';
import type { HierarchyContextValue } from './HierarchyContext';
import { TreeConnector } from './TreeConnector';

export const HIERARCHY_COLUMN_WIDTH = 180;
const LEVEL_TEXT_COLORS = ['text-primary', 'text-secondary', 'text-accent', 'text-info'];
const MUTED = 'text-base-content/40';

export interface HierarchyCellProps {
  line: EntityRecord;
  level: number;
  isExpanded: boolean;
  hasChildren: boolean;
  siblingPosition: SiblingPosition;
  isDraggable: boolean;
  dragDisabled: boolean;
  context: HierarchyContextValue;
}

export function HierarchyCell({ line, level, isExpanded, hasChildren, siblingPosition, isDraggable, dragDisabled, context }: HierarchyCellProps) {
  const height = context.isCompact ? 20 : 24;
  const type = typeof line.Type === 'string' ? line.Type : '';
  const style = context.rowTypes[type];
  const slot = (n: number) =>
    !context.isFlatMode && n === level ? (
      <TreeConnector position={siblingPosition} height={height} colorClass={LEVEL_TEXT_COLORS[level] ?? MUTED} />
    ) : (
      <span className="inline-block w-3 shrink-0" />
    );
  const border = context.isColored && style?.cardClass ? style.cardClass : 'border-base-300';
  const Icon = style?.Icon;
  return (
    <td className={`border-r p-0 ${border}`} style={{ width: HIERARCHY_COLUMN_WIDTH }} data-hierarchy-cell="">
      <div className="flex items-center gap-0.5 px-1" style={{ height }}>
        {slot(0)}
        <span className="inline-flex size-5 shrink-0 items-center justify-center" title={type || undefined}>
          {Icon && <Icon className={`size-3.5 ${style?.colorClass ?? MUTED}`} aria-hidden />}
        </span>
        {slot(1)}
        {!context.disableDnD &&
          (isDraggable && !dragDisabled ? (
            <span className="inline-flex size-5 shrink-0 cursor-grab items-center justify-center" data-dnd-handle="true" title={context.labels.dragToReorder}>
              <span className="line-grip size-3.5" aria-hidden />
            </span>
          ) : (
            <span
              className={`inline-flex size-5 shrink-0 items-center justify-center ${isDraggable ? 'cursor-not-allowed opacity-30' : 'invisible'}`}
              title={isDraggable ? context.labels.dragDisabled : undefined}
              data-dnd-handle-disabled={isDraggable ? 'true' : undefined}
            >
              <span className="line-grip size-3.5" aria-hidden />
            </span>
          ))}
        {slot(2)}
        {hasChildren ? (
          <button
            type="button"
            className="btn btn-ghost btn-xs size-5 min-h-0 p-0"
            title={isExpanded ? context.labels.collapse : context.labels.expand}
            data-expander={isExpanded ? 'expanded' : 'collapsed'}
            onClick={(event) => {
              event.stopPropagation();
              context.toggleExpansion(String(line.Id));
            }}
          >
            {isExpanded ? <ChevronDown className="size-3.5" /> : <ChevronRight className="size-3.5" />}
          </button>
        ) : (
          <span className="inline-block size-5 shrink-0" />
        )}
        {slot(3)}
      </div>
    </td>
  );
}
