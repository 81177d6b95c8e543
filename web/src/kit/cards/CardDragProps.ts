import type { CSSProperties } from 'react';
import type { GenericCardProps } from './GenericCard';

/** What every record card passes through to its frame. */
export interface CardDragProps {
  isDragging?: boolean;
  isDraggable?: boolean;
  hasAddButton?: boolean;
  addButtonDisabled?: boolean;
  style?: CSSProperties;
  draggableProps?: GenericCardProps['draggableProps'];
  draggableAttributes?: GenericCardProps['draggableAttributes'];
  className?: string;
}
