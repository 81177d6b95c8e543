// The board's constant tables, read from the core once (they never change in a session).
import { callCore } from '../../../core/callCore';
import type {
  CategorySection,
  DashboardTileDescriptor,
  ModuleCategory,
  ModuleColorClasses,
  ModuleEntry,
  TileSize,
  TileSpan,
} from '../state/boardTypes';

function once<T>(op: string): () => T {
  let value: T | undefined;
  return () => (value ??= Object.freeze(callCore<T>(op)));
}

export const boardTables = {
  /** The list configurations' keys, in the order every list consumer walks them. */
  entityListKeys: once<readonly string[]>('ENTITY_LIST_KEYS'),
  /** Every module of the board: one per entity list, then the fixed pages, "planning" first. */
  moduleRegistry: once<readonly ModuleEntry[]>('MODULE_REGISTRY'),
  fixedPageModules: once<readonly ModuleEntry[]>('FIXED_PAGE_MODULES'),
  categorySections: once<readonly CategorySection[]>('CATEGORY_SECTIONS'),
  moduleCategoryByListKey: once<Readonly<Record<string, ModuleCategory>>>('MODULE_CATEGORY_BY_LIST_KEY'),
  moduleColorClasses: once<Readonly<Record<string, ModuleColorClasses>>>('MODULE_COLOR_CLASSES'),
  dashboardTiles: once<readonly DashboardTileDescriptor[]>('DASHBOARD_TILES'),
  tileSpans: once<Readonly<Record<TileSize, TileSpan>>>('TILE_SPANS'),
  /** The fixed day the 30-day and three-month tiles count back from. */
  dashboardReferenceDate: once<string>('DASHBOARD_REFERENCE_DATE'),
};
