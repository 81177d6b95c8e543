// A side-panel card (an article, a comment template) that can be dragged into a line table:
// after a few pixels the row-drag store takes the card's record and the table shows where it
// would land.
import type { ComponentType, PointerEvent as ReactPointerEvent } from 'react';
import type { CardDragProps } from '../cards/CardDragProps';
import { LIST_ACTIVATION_DISTANCE, SIDEBAR_DRAG_KINDS } from './dragConstants';
import { startPointerDrag } from './startPointerDrag';
import { useRowDragStore } from './useRowDragStore';

export interface DraggableSidebarCardProps<I, P> {
  item: I;
  CardComponent: ComponentType<P & CardDragProps>;
  cardProps: P & Partial<CardDragProps>;
  dragData: { type: 'article' | 'comment' | string };
}

const KIND_OF_TYPE: Readonly<Record<string, string>> = { article: SIDEBAR_DRAG_KINDS.ARTICLE, comment: SIDEBAR_DRAG_KINDS.COMMENT };

export function DraggableSidebarCard<I, P>({ item, CardComponent, cardProps, dragData }: DraggableSidebarCardProps<I, P>) {
  const onPointerDown = (event: ReactPointerEvent<HTMLDivElement>) => {
    const kind = KIND_OF_TYPE[dragData.type];
    if (event.button !== 0 || kind === undefined) return;
    event.preventDefault();
    startPointerDrag(event.nativeEvent, {
      distance: LIST_ACTIVATION_DISTANCE,
      onActivate: (move) => useRowDragStore.getState().startExternalDrag(kind, item, move.clientX, move.clientY),
    });
  };
  const props = { isDraggable: true, isDragging: false, draggableProps: { onPointerDown }, ...cardProps } as P & CardDragProps;
  return <CardComponent {...props} />;
}
