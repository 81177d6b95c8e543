// The tab bar's pointer and keyboard handlers and its context-menu state.
import { type KeyboardEvent, type MouseEvent, useCallback, useState } from 'react';
import type { MoveTarget } from '../../windows/utils/MoveTarget';
import { detachTabToWindow } from '../utils/detachTabToWindow';

export interface TabContextMenuState {
  visible: boolean;
  x: number;
  y: number;
  tabId: string | null;
}

const closed: TabContextMenuState = { visible: false, x: 0, y: 0, tabId: null };

export function useTabBarHandlers(select: (id: string) => void, close: (id: string) => void, closeOthers: (id: string) => void) {
  const [contextMenu, setContextMenu] = useState<TabContextMenuState>(closed);
  const closeContextMenu = useCallback(() => setContextMenu(closed), []);
  return {
    contextMenu,
    closeContextMenu,
    onClick: (id: string) => select(id),
    onKeyDown: (id: string, event: KeyboardEvent) => {
      if (event.key === 'Enter' || event.key === ' ') {
        event.preventDefault();
        select(id);
      }
    },
    /** The middle button closes a closable tab (its default scrolling suppressed). */
    onMouseDown: (id: string, closable: boolean, event: MouseEvent) => {
      if (event.button !== 1) return;
      event.preventDefault();
      if (closable) close(id);
    },
    onAuxClick: (event: MouseEvent) => {
      if (event.button === 1) event.preventDefault();
    },
    onContextMenu: (id: string, event: MouseEvent) => {
      event.preventDefault();
      setContextMenu({ visible: true, x: event.clientX, y: event.clientY, tabId: id });
    },
    close,
    closeOthers,
    moveTo: (id: string, target: MoveTarget) => {
      closeContextMenu();
      void detachTabToWindow(id, target);
    },
  };
}
