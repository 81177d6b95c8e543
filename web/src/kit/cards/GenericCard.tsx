import { GripVertical, Plus, Star } from 'lucide-react';
import { type CSSProperties, type HTMLAttributes, type MouseEvent, type ReactNode, forwardRef, useState } from 'react';
import { CardIcon } from './CardIconImages';
import './GenericCard.css';

export interface GenericCardProps extends Omit<HTMLAttributes<HTMLDivElement>, 'children' | 'style' | 'className' | 'onDoubleClick'> {
  children?: ReactNode;
  className?: string;
  /** Background and border classes (a type colour). */
  accentClassName?: string;
  isDragging?: boolean;
  isDraggable?: boolean;
  hasAddButton?: boolean;
  onAdd?: () => void;
  onDoubleClick?: () => void;
  addButtonTitle?: string;
  addButtonDisabled?: boolean;
  hasFavoriteButton?: boolean;
  isFavorite?: boolean;
  onToggleFavorite?: () => void;
  favoriteButtonTitle?: string;
  style?: CSSProperties;
  /** Handlers of a drag library, spread on the root. */
  draggableProps?: HTMLAttributes<HTMLDivElement> & Record<string, unknown>;
  draggableAttributes?: Record<string, unknown>;
}

/** The card's frame; one with corner buttons is not positioned (see GenericCard.css), although the card's own style makes it so. */
const rootClass = (corner: boolean) => `card border shadow-sm hover:shadow-lg transition-all duration-200 ${corner ? 'static' : 'relative'} select-none`;
const DRAGGING = 'opacity-40 scale-[1.02] shadow-2xl ring-2 ring-primary';

// The card's own buttons keep their clicks: adding or starring never opens the record.
const stop = (event: MouseEvent) => event.stopPropagation();

/**
 * The frame of every record card: the content beside an optional drag handle, an add button
 * in the corner and a favourite star under it. Extra properties go to the root and win over
 * the card's own, so a caller can set data attributes or replace handlers.
 */
export const GenericCard = forwardRef<HTMLDivElement, GenericCardProps>(function GenericCard(
  {
    children,
    className = '',
    accentClassName = 'bg-base-100 border-base-300',
    isDragging = false,
    isDraggable = false,
    hasAddButton = false,
    onAdd,
    onDoubleClick,
    addButtonTitle = 'Ajouter',
    addButtonDisabled = false,
    hasFavoriteButton = false,
    isFavorite = false,
    onToggleFavorite,
    favoriteButtonTitle,
    style,
    draggableProps,
    draggableAttributes,
    ...rest
  },
  ref,
) {
  const [pressed, setPressed] = useState(false);
  const cursor = isDraggable ? (pressed ? 'cursor-grabbing' : 'cursor-grab') : onDoubleClick ? 'cursor-pointer' : '';
  const corner = hasAddButton || hasFavoriteButton;
  const classes = [rootClass(corner), accentClassName, cursor, isDragging ? DRAGGING : '', className].filter((c) => c !== '').join(' ');
  const dragMouseDown = draggableProps?.onMouseDown;
  return (
    <div
      ref={ref}
      style={style}
      onDoubleClick={onDoubleClick ? () => onDoubleClick() : undefined}
      {...draggableAttributes}
      {...draggableProps}
      onMouseDown={(event) => {
        if (isDraggable) setPressed(true);
        dragMouseDown?.(event);
      }}
      onMouseUp={() => setPressed(false)}
      onMouseLeave={() => setPressed(false)}
      className={classes}
      data-dragging={isDragging ? 'true' : undefined}
      {...rest}
    >
      <div className={`card-body p-3${corner ? ' generic-card-body' : ''}`}>
        {hasAddButton && (
          <button
            type="button"
            className="btn btn-ghost btn-circle btn-xs generic-card-corner opacity-50 hover:opacity-100"
            title={addButtonTitle}
            aria-label={addButtonTitle}
            disabled={addButtonDisabled}
            onClick={(event) => {
              stop(event);
              onAdd?.();
            }}
            onDoubleClick={stop}
            data-card-add
          >
            <CardIcon name="add" className="size-3.5" inline={<Plus className="size-3.5" aria-hidden />} />
          </button>
        )}
        {hasFavoriteButton && (
          <button
            type="button"
            className={`btn btn-ghost btn-circle btn-xs generic-card-corner${hasAddButton ? ' generic-card-corner-second' : ''}`}
            title={favoriteButtonTitle}
            aria-label={favoriteButtonTitle}
            aria-pressed={isFavorite}
            onClick={(event) => {
              stop(event);
              onToggleFavorite?.();
            }}
            onDoubleClick={stop}
            data-card-favorite
          >
            <CardIcon
              name={isFavorite ? 'starred' : 'star'}
              className="size-3.5"
              inline={<Star className={`size-3.5 ${isFavorite ? 'fill-warning text-warning' : ''}`} aria-hidden />}
            />
          </button>
        )}
        <div className="flex items-start gap-2">
          {isDraggable && (
            <CardIcon name="grip" className="size-4 shrink-0 opacity-40 mt-0.5" data-card-grip="" inline={<GripVertical className="size-4 shrink-0 opacity-40 mt-0.5" aria-hidden data-card-grip />} />
          )}
          <div className={`min-w-0 flex-1 ${hasAddButton ? 'pr-6' : ''}`}>{children}</div>
        </div>
      </div>
    </div>
  );
});
