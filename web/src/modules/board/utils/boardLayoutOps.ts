// The board's layout operations, computed by the core: reading, grid, placement and every
// change, each answering the new layout (the same layout when the change does not apply).
import type {
  BoardIconSize,
  NavigationBoardLayout,
  NavigationBoardPage,
} from '../../userConfig/state/NavigationBoardLayout';
import type { BoardGrid } from '../../../core/types/board';
import type { BoardItemKey, DragSource, DropTarget } from '../state/boardTypes';
import * as coreOps from '../../../core/ops.generated';

type Layout = NavigationBoardLayout;
export type { BoardGrid };

export const boardLayoutOps = {
  /** The stored value checked (defaults filled, an earlier single page migrated), or null. */
  check: (raw: unknown) => coreOps.checkBoardLayout(raw),
  /** The stored text read; the whole default when it is not JSON or fails the check. */
  parse: (text: string) => coreOps.parseBoardLayout(text),
  defaultLayout: () => coreOps.DEFAULT_BOARD_LAYOUT(),
  defaultPage: (n: number) => coreOps.defaultBoardPage(n),
  gridMetrics: (width: number, iconSize: BoardIconSize) => coreOps.boardGridMetrics(width, iconSize),
  place: (page: NavigationBoardPage, columns: number) => coreOps.placeBoardPage(page, columns),
  contentHeight: (page: NavigationBoardPage, columns: number, iconSize: BoardIconSize, dragTargetBottomRow: number | null, dragging: boolean) =>
    coreOps.boardContentHeight(page, columns, iconSize, dragTargetBottomRow, dragging),
  isDrawableColor: (color: string | null) => coreOps.isDrawableBoardColor(color),
  drop: (layout: Layout, grid: BoardGrid, item: BoardItemKey, target: DropTarget, source: DragSource = 'board') =>
    coreOps.dropBoardItem(layout, grid, item, target, source),
  dropGroup: (layout: Layout, grid: BoardGrid, items: BoardItemKey[], pressed: BoardItemKey, target: DropTarget) =>
    coreOps.dropBoardGroup(layout, grid, items, pressed, target),
  removeItems: (layout: Layout, grid: BoardGrid, items: BoardItemKey[]) =>
    coreOps.removeBoardItems(layout, grid, items),
  setItemsColor: (layout: Layout, grid: BoardGrid, items: BoardItemKey[], color: string | null) =>
    coreOps.setBoardItemsColor(layout, grid, items, color),
  /** A new box at a free cell; the core gives it a fresh id unless one is passed. */
  createBox: (layout: Layout, grid: BoardGrid, col: number, row: number, id?: string) =>
    coreOps.createBoardBox(layout, grid, col, row, id ?? null),
  renameBox: (layout: Layout, id: string, label: string) => coreOps.renameBoardBox(layout, id, label),
  setIconSize: (layout: Layout, size: BoardIconSize) => coreOps.setBoardIconSize(layout, size),
  setActivePage: (layout: Layout, index: number) => coreOps.setBoardActivePage(layout, index),
  addPage: (layout: Layout) => coreOps.addBoardPage(layout),
  deletePage: (layout: Layout, index: number) => coreOps.deleteBoardPage(layout, index),
  setToolboxPosition: (layout: Layout, position: { x: number; y: number } | null) =>
    coreOps.setBoardToolboxPosition(layout, position),
  resetPage: (layout: Layout, index: number) => coreOps.resetBoardPage(layout, index),
};
