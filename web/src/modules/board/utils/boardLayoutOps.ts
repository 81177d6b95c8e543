// The board's layout operations, computed by the core: reading, grid, placement and every
// change, each answering the new layout (the same layout when the change does not apply).
import { callCore } from '../../../core/callCore';
import type {
  BoardIconSize,
  NavigationBoardLayout,
  NavigationBoardPage,
} from '../../userConfig/state/NavigationBoardLayout';
import type { BoardItemKey, DragSource, DropTarget, GridMetrics, PagePlacement } from '../state/boardTypes';

type Layout = NavigationBoardLayout;
/** The grid the change is made on: its column count. */
export interface BoardGrid {
  columns: number;
}

export const boardLayoutOps = {
  /** The stored value checked (defaults filled, an earlier single page migrated), or null. */
  check: (raw: unknown) => callCore<Layout | null>('checkBoardLayout', raw),
  /** The stored text read; the whole default when it is not JSON or fails the check. */
  parse: (text: string) => callCore<Layout>('parseBoardLayout', text),
  defaultLayout: () => callCore<Layout>('DEFAULT_BOARD_LAYOUT'),
  defaultPage: (n: number) => callCore<NavigationBoardPage>('defaultBoardPage', n),
  gridMetrics: (width: number, iconSize: BoardIconSize) => callCore<GridMetrics>('boardGridMetrics', width, iconSize),
  place: (page: NavigationBoardPage, columns: number) => callCore<PagePlacement>('placeBoardPage', page, columns),
  contentHeight: (page: NavigationBoardPage, columns: number, iconSize: BoardIconSize, dragTargetBottomRow: number | null, dragging: boolean) =>
    callCore<number>('boardContentHeight', page, columns, iconSize, dragTargetBottomRow, dragging),
  isDrawableColor: (color: string | null) => callCore<boolean>('isDrawableBoardColor', color),
  drop: (layout: Layout, grid: BoardGrid, item: BoardItemKey, target: DropTarget, source: DragSource = 'board') =>
    callCore<Layout>('dropBoardItem', layout, grid, item, target, source),
  dropGroup: (layout: Layout, grid: BoardGrid, items: BoardItemKey[], pressed: BoardItemKey, target: DropTarget) =>
    callCore<Layout>('dropBoardGroup', layout, grid, items, pressed, target),
  removeItems: (layout: Layout, grid: BoardGrid, items: BoardItemKey[]) =>
    callCore<Layout>('removeBoardItems', layout, grid, items),
  setItemsColor: (layout: Layout, grid: BoardGrid, items: BoardItemKey[], color: string | null) =>
    callCore<Layout>('setBoardItemsColor', layout, grid, items, color),
  /** A new box at a free cell; the core gives it a fresh id unless one is passed. */
  createBox: (layout: Layout, grid: BoardGrid, col: number, row: number, id?: string) =>
    callCore<Layout>('createBoardBox', layout, grid, col, row, id ?? null),
  renameBox: (layout: Layout, id: string, label: string) => callCore<Layout>('renameBoardBox', layout, id, label),
  setIconSize: (layout: Layout, size: BoardIconSize) => callCore<Layout>('setBoardIconSize', layout, size),
  setActivePage: (layout: Layout, index: number) => callCore<Layout>('setBoardActivePage', layout, index),
  addPage: (layout: Layout) => callCore<Layout>('addBoardPage', layout),
  deletePage: (layout: Layout, index: number) => callCore<Layout>('deleteBoardPage', layout, index),
  setToolboxPosition: (layout: Layout, position: { x: number; y: number } | null) =>
    callCore<Layout>('setBoardToolboxPosition', layout, position),
  resetPage: (layout: Layout, index: number) => callCore<Layout>('resetBoardPage', layout, index),
};
