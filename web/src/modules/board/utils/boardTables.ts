// The board's constant tables, read from the core once (they never change in a session).
import * as coreOps from '../../../core/ops.generated';

function once<T>(read: () => T): () => Readonly<T> {
  let value: Readonly<T> | undefined;
  return () => (value ??= Object.freeze(read()));
}

export const boardTables = {
  /** The list configurations' keys, in the order every list consumer walks them. */
  entityListKeys: once(() => coreOps.ENTITY_LIST_KEYS()),
  /** Every module of the board: one per entity list, then the fixed pages, "planning" first. */
  moduleRegistry: once(() => coreOps.MODULE_REGISTRY()),
  fixedPageModules: once(() => coreOps.FIXED_PAGE_MODULES()),
  categorySections: once(() => coreOps.CATEGORY_SECTIONS()),
  moduleCategoryByListKey: once(() => coreOps.MODULE_CATEGORY_BY_LIST_KEY()),
  moduleColorClasses: once(() => coreOps.MODULE_COLOR_CLASSES()),
  dashboardTiles: once(() => coreOps.DASHBOARD_TILES()),
  tileSpans: once(() => coreOps.TILE_SPANS()),
  /** The fixed day the 30-day and three-month tiles count back from. */
  dashboardReferenceDate: once(() => coreOps.DASHBOARD_REFERENCE_DATE()),
};
