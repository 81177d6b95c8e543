// The leading cell of a line row: the connector at the row's displayed level, the type icon,
// the drag handle and the expander, in fixed slots (see HierarchyCell.css).
import type { EntityRecord } from '../../../core/coreTypes';
import type { SiblingPosition } from '../utils/buildLineHierarchy';
import type { HierarchyContextValue } from './HierarchyContext';
import { MUTED_ICON } from '../../../kit/lines/TypeIconImages';
import './HierarchyCell.css';

export const HIERARCHY_COLUMN_WIDTH = 180;
/** The levels that have a connector slot (each its colour in HierarchyCell.css). */
const CONNECTED_LEVELS = 4;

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
  const connected = !context.isFlatMode && level >= 0 && level < CONNECTED_LEVELS;
  return (
    <td className={`border-r p-0 ${border}`} style={{ width: HIERARCHY_COLUMN_WIDTH }} data-hierarchy-cell="">
      {/* The connector is the slots' own ::before (one element less in every row a scroll mounts). */}
      <div
        className="hierarchy-cell-slots"
        style={{ height }}
        data-level={connected ? level : undefined}
        data-connector={connected ? siblingPosition : undefined}
      >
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
            className="hierarchy-cell-expander"
            title={isExpanded ? context.labels.collapse : context.labels.expand}
            data-expander={isExpanded ? 'expanded' : 'collapsed'}
            data-closed={isExpanded ? undefined : ''}
            onClick={(event) => {
              event.stopPropagation();
              context.toggleExpansion(String(line.Id));
            }}
          />
        )}
      </div>
    </td>
  );
}
