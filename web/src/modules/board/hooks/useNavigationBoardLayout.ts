import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useConfigValue } from '../../userConfig/hooks/useConfigValue';
import type { BoardIconSize, NavigationBoardLayout } from '../../userConfig/state/NavigationBoardLayout';
import { sameJson } from '../../userConfig/utils/sameJson';
import { createBoardLayoutWriter } from '../state/createBoardLayoutWriter';
import type { BoardItemKey, DragSource, DropTarget } from '../state/boardTypes';
import { boardLayoutOps } from '../utils/boardLayoutOps';

/**
 * The board's layout binding: the layout read from the user configuration (the board keeps
 * no copy, so another window's change redraws it), the grid measured from the container,
 * the active page placed by the core, and every change written back and saved one second
 * after the last (at once when the board closes). Nothing is placed until the width is known.
 */
export function useNavigationBoardLayout() {
  const layout = useConfigValue('navigationBoardLayout');
  const [width, setWidth] = useState<number | null>(null);
  const observer = useRef<ResizeObserver | null>(null);
  const containerRef = useCallback((element: HTMLElement | null) => {
    observer.current?.disconnect();
    observer.current = null;
    if (element === null) return;
    setWidth(element.getBoundingClientRect().width);
    observer.current = new ResizeObserver((entries) => {
      const entry = entries[entries.length - 1];
      if (entry) setWidth(entry.contentRect.width);
    });
    observer.current.observe(element);
  }, []);
  useEffect(() => () => observer.current?.disconnect(), []);

  const writer = useMemo(() => createBoardLayoutWriter(), []);
  useEffect(() => () => writer.flush(), [writer]);

  const metrics = useMemo(() => (width === null ? null : boardLayoutOps.gridMetrics(width, layout.iconSize)), [width, layout.iconSize]);
  const columns = metrics?.columns ?? null;
  const activePageIndex = Math.min(layout.activePage, layout.pages.length - 1);
  const activePage = layout.pages[activePageIndex]!;
  const placement = useMemo(() => (columns === null ? null : boardLayoutOps.place(activePage, columns)), [activePage, columns]);
  const hiddenModuleIds = useMemo(() => new Set(activePage.hiddenIcons), [activePage]);

  const apply = useCallback(
    (next: NavigationBoardLayout) => {
      if (!sameJson(next, layout)) writer.write(next);
    },
    [layout, writer],
  );
  const grid = { columns: columns ?? 9 };

  const isCellFree = useCallback(
    (col: number, row: number) => {
      if (placement === null) return false;
      const cells = [...Object.values(placement.tiles), ...Object.values(placement.boxes), ...Object.values(placement.modules)];
      return !cells.some((c) => col >= c.col && col < c.col + c.cols && row >= c.row && row < c.row + c.rows);
    },
    [placement],
  );

  return {
    containerRef,
    ready: width !== null,
    metrics,
    iconSize: layout.iconSize,
    pageCount: layout.pages.length,
    activePageIndex,
    activePage,
    placement,
    hiddenModuleIds,
    toolboxPosition: layout.toolboxPosition,
    contentHeight: placement === null || metrics === null ? 0 : placement.usedRows * (metrics.cellHeight + metrics.gap),
    isCellFree,
    drop: (item: BoardItemKey, target: DropTarget, source?: DragSource) => apply(boardLayoutOps.drop(layout, grid, item, target, source)),
    dropGroup: (items: BoardItemKey[], pressed: BoardItemKey, target: DropTarget) =>
      apply(boardLayoutOps.dropGroup(layout, grid, items, pressed, target)),
    createBox: (col: number, row: number) => apply(boardLayoutOps.createBox(layout, grid, col, row)),
    renameBox: (id: string, label: string) => apply(boardLayoutOps.renameBox(layout, id, label)),
    removeItems: (keys: BoardItemKey[]) => apply(boardLayoutOps.removeItems(layout, grid, keys)),
    setItemsColor: (keys: BoardItemKey[], color: string | null) => apply(boardLayoutOps.setItemsColor(layout, grid, keys, color)),
    setIconSize: (size: BoardIconSize) => apply(boardLayoutOps.setIconSize(layout, size)),
    setActivePage: (index: number) => apply(boardLayoutOps.setActivePage(layout, index)),
    addPage: () => apply(boardLayoutOps.addPage(layout)),
    deletePage: (index: number) => apply(boardLayoutOps.deletePage(layout, index)),
    setToolboxPosition: (position: { x: number; y: number } | null) => apply(boardLayoutOps.setToolboxPosition(layout, position)),
    reset: () => apply(boardLayoutOps.resetPage(layout, activePageIndex)),
  };
}
