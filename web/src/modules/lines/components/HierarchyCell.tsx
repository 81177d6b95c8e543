// The leading cell of a line row: the connector at the row's displayed level, the type icon,
// the drag handle and the expander, in fixed slots (see HierarchyCell.css).
import type { EntityRecord } from '../../../core/coreTypes';
import type { SiblingPosition } from '../utils/buildLineHierarchy';
import type { HierarchyContextValue } from './HierarchyContext';
import { MUTED_ICON } from './TypeIconImages';
import './HierarchyCell.css';

export const HIERARCHY_COLUMN_WIDTH = 180;
const LEVEL_TEXT_COLORS = ['text-primary', 'text-secondary', 'text-accent', 'text-info'];
/** The levels that have a connector slot. */
const CONNECTED_LEVELS = LEVEL_TEXT_COLORS.length;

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
  const border = context.isColored && style?.cardClass ? style.cardClass : 'border-base-300';
  const Icon = style?.Icon;
  // The icon as its type's image once the table has made them (TypeIconImages), else inline.
  const image = Icon ? context.typeImages?.[type] : undefined;
  return (
    <td className={`border-r p-0 ${border}`} style={{ width: HIERARCHY_COLUMN_WIDTH }} data-hierarchy-cell="">
      <div className="hierarchy-cell-slots" style={{ height }}>
        {!context.isFlatMode && level >= 0 && level < CONNECTED_LEVELS && (
          <span className={`hierarchy-cell-connector ${LEVEL_TEXT_COLORS[level]}`} data-level={level} data-connector={siblingPosition} aria-hidden />
        )}
        <span className="hierarchy-cell-type" title={type || undefined} style={image ? { backgroundImage: image } : undefined} data-type-icon={Icon ? (image ? 'image' : 'inline') : undefined}>
          {Icon && !image && <Icon className={`size-3.5 ${style?.colorClass ?? MUTED_ICON}`} aria-hidden />}
        </span>
        {!context.disableDnD &&
          isDraggable &&
          (dragDisabled ? (
            <span className="hierarchy-cell-grip cursor-not-allowed opacity-30" title={context.labels.dragDisabled} data-dnd-handle-disabled="true" />
          ) : (
            <span className="hierarchy-cell-grip cursor-grab" data-dnd-handle="true" title={context.labels.dragToReorder} />
          ))}
        {hasChildren && (
          <button
            type="button"
            className="hierarchy-cell-expander btn btn-ghost btn-xs size-5 min-h-0 p-0"
            title={isExpanded ? context.labels.collapse : context.labels.expand}
            data-expander={isExpanded ? 'expanded' : 'collapsed'}
            onClick={(event) => {
              event.stopPropagation();
              context.toggleExpansion(String(line.Id));
            }}
          >
            <span className="hierarchy-cell-chevron" data-closed={isExpanded ? undefined : ''} aria-hidden />
          </button>
        )}
      </div>
    </td>
  );
}
