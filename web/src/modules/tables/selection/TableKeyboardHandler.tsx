import { useEffect, useRef } from 'react';
import { acceptsTableKey } from './acceptsTableKey';
import { matchTableKey } from './matchTableKey';
import type { TableKeyboardHandlers } from './TableKeyboardHandlers';
import type { TableMode } from './TableMode';

export interface TableKeyboardHandlerProps {
  mode: TableMode;
  editOpen: boolean;
  container: HTMLElement | null;
  /** Keys only while the focus is inside the container. */
  scoped: boolean;
  tabActive: boolean;
  handlers: TableKeyboardHandlers;
}

/** The table's key map over the whole document while mounted; it renders nothing. */
export function TableKeyboardHandler(props: TableKeyboardHandlerProps) {
  const latest = useRef(props);
  latest.current = props;
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const { mode, editOpen, container, scoped, tabActive, handlers } = latest.current;
      if (!acceptsTableKey(event, { tabActive, container, scoped, mode, editOpen })) return;
      const action = matchTableKey(event, {
        mode,
        editOpen,
        hasContainer: container !== null,
        canAddMany: handlers.onAddMany !== undefined,
        canOpen: handlers.onOpenSelected !== undefined,
      });
      if (!action) return;
      event.preventDefault();
      switch (action.name) {
        case 'TOGGLE_MODE':
          return handlers.onToggleMode();
        case 'APPLY_EDIT_TAB':
          return action.backwards ? handlers.onApplyEditLeft() : handlers.onApplyEditRight();
        case 'SAVE':
          return handlers.onSave?.();
        case 'ADD':
          return handlers.onAdd?.();
        case 'ADD_MANY':
          return handlers.onAddMany?.(action.count);
        case 'CLEAR_SELECTION':
          return handlers.onClearSelection();
        case 'DELETE':
          return handlers.onDelete?.();
        case 'OPEN_SELECTED':
          return handlers.onOpenSelected?.();
        case 'APPLY_EDIT':
          return action.backwards ? handlers.onApplyEditUp() : handlers.onApplyEdit();
        case 'CANCEL_EDIT':
          return handlers.onCancelEdit();
        case 'COPY':
          return handlers.onCopy?.();
      }
    };
    document.addEventListener('keydown', onKeyDown);
    return () => document.removeEventListener('keydown', onKeyDown);
  }, []);
  return null;
}
