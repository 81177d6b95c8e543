// The board's constant tables, read from the core once (they never change in a session).
import * as coreOps from '../../../core/ops.generated';
import type {
  CategorySection,
  DashboardTileDescriptor,
  ModuleCategory,
  ModuleColorClasses,
  ModuleEntry,
  TileSize,
  TileSpan,
} from '../state/boardTypes';

function once<T>(read: () => T): () => T {
  let value: T | undefined;
  return () => (value ??= Object.freeze(read()));
}

export const boardTables = {
  /** The list configurations' keys, in the order every list consumer walks them. */
  entityListKeys: once(() => coreOps.ENTITY_LIST_KEYS<readonly string[]>()),
  /** Every module of the board: one per entity list, then the fixed pages, "planning" first. */
  moduleRegistry: once(() => coreOps.MODULE_REGISTRY<readonly ModuleEntry[]>()),
  fixedPageModules: once(() => coreOps.FIXED_PAGE_MODULES<readonly ModuleEntry[]>()),
  categorySections: once(() => coreOps.CATEGORY_SECTIONS<readonly CategorySection[]>()),
  moduleCategoryByListKey: once(() => coreOps.MODULE_CATEGORY_BY_LIST_KEY<Readonly<Record<string, ModuleCategory>>>()),
  moduleColorClasses: once(() => coreOps.MODULE_COLOR_CLASSES<Readonly<Record<string, ModuleColorClasses>>>()),
  dashboardTiles: once(() => coreOps.DASHBOARD_TILES<readonly DashboardTileDescriptor[]>()),
  tileSpans: once(() => coreOps.TILE_SPANS<Readonly<Record<TileSize, TileSpan>>>()),
  /** The fixed day the 30-day and three-month tiles count back from. */
  dashboardReferenceDate: once(() => coreOps.DASHBOARD_REFERENCE_DATE<string>()),
};
