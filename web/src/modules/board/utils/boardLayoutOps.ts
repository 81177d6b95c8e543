// The board's layout operations, computed by the core: reading, grid, placement and every
// change, each answering the new layout (the same layout when the change does not apply).
import type {
  BoardIconSize,
  NavigationBoardLayout,
  NavigationBoardPage,
} from '../../userConfig/state/NavigationBoardLayout';
import type { BoardItemKey, DragSource, DropTarget, GridMetrics, PagePlacement } from '../state/boardTypes';
import * as coreOps from '../../../core/ops.generated';

type Layout = NavigationBoardLayout;
/** The grid the change is made on: its column count. */
export interface BoardGrid {
  columns: number;
}

export const boardLayoutOps = {
  /** The stored value checked (defaults filled, an earlier single page migrated), or null. */
  check: (raw: unknown) => coreOps.checkBoardLayout<Layout | null>(raw),
  /** The stored text read; the whole default when it is not JSON or fails the check. */
  parse: (text: string) => coreOps.parseBoardLayout<Layout>(text),
  defaultLayout: () => coreOps.DEFAULT_BOARD_LAYOUT<Layout>(),
  defaultPage: (n: number) => coreOps.defaultBoardPage<NavigationBoardPage>(n),
  gridMetrics: (width: number, iconSize: BoardIconSize) => coreOps.boardGridMetrics<GridMetrics>(width, iconSize),
  place: (page: NavigationBoardPage, columns: number) => coreOps.placeBoardPage<PagePlacement>(page, columns),
  contentHeight: (page: NavigationBoardPage, columns: number, iconSize: BoardIconSize, dragTargetBottomRow: number | null, dragging: boolean) =>
    coreOps.boardContentHeight<number>(page, columns, iconSize, dragTargetBottomRow, dragging),
  isDrawableColor: (color: string | null) => coreOps.isDrawableBoardColor<boolean>(color),
  drop: (layout: Layout, grid: BoardGrid, item: BoardItemKey, target: DropTarget, source: DragSource = 'board') =>
    coreOps.dropBoardItem<Layout>(layout, grid, item, target, source),
  dropGroup: (layout: Layout, grid: BoardGrid, items: BoardItemKey[], pressed: BoardItemKey, target: DropTarget) =>
    coreOps.dropBoardGroup<Layout>(layout, grid, items, pressed, target),
  removeItems: (layout: Layout, grid: BoardGrid, items: BoardItemKey[]) =>
    coreOps.removeBoardItems<Layout>(layout, grid, items),
  setItemsColor: (layout: Layout, grid: BoardGrid, items: BoardItemKey[], color: string | null) =>
    coreOps.setBoardItemsColor<Layout>(layout, grid, items, color),
  /** A new box at a free cell; the core gives it a fresh id unless one is passed. */
  createBox: (layout: Layout, grid: BoardGrid, col: number, row: number, id?: string) =>
    coreOps.createBoardBox<Layout>(layout, grid, col, row, id ?? null),
  renameBox: (layout: Layout, id: string, label: string) => coreOps.renameBoardBox<Layout>(layout, id, label),
  setIconSize: (layout: Layout, size: BoardIconSize) => coreOps.setBoardIconSize<Layout>(layout, size),
  setActivePage: (layout: Layout, index: number) => coreOps.setBoardActivePage<Layout>(layout, index),
  addPage: (layout: Layout) => coreOps.addBoardPage<Layout>(layout),
  deletePage: (layout: Layout, index: number) => coreOps.deleteBoardPage<Layout>(layout, index),
  setToolboxPosition: (layout: Layout, position: { x: number; y: number } | null) =>
    coreOps.setBoardToolboxPosition<Layout>(layout, position),
  resetPage: (layout: Layout, index: number) => coreOps.resetBoardPage<Layout>(layout, index),
};
