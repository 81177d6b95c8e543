// The shapes the core's board operations answer and take.
import type { FilterGroup } from '../../../core/coreTypes';

export type ModuleCategory = 'clients' | 'interventions' | 'sales' | 'stock' | 'application' | 'informations' | 'dev';

export interface ModuleEntry {
  tabId: string;
  titleKey: string;
  category: ModuleCategory;
  /** Absent for 0. */
  order?: number;
}

export interface CategorySection {
  category: ModuleCategory;
  titleKey: string;
}

export interface ModuleColorClasses {
  chip: string;
  text: string;
}

export type TileSize = 'kpi' | 'viz';

export interface DashboardTileDescriptor {
  id: string;
  size: TileSize;
}

export interface TileSpan {
  cols: number;
  rows: number;
}

export interface GridMetrics {
  columns: number;
  cellWidth: number;
  cellHeight: number;
  gap: number;
}

export interface PlacedCell {
  col: number;
  row: number;
  cols: number;
  rows: number;
}

export interface PagePlacement {
  tiles: Record<string, PlacedCell>;
  boxes: Record<string, PlacedCell>;
  modules: Record<string, PlacedCell>;
  usedRows: number;
}

/** "module:<id>", "box:<id>" or "tile:<id>". */
export type BoardItemKey = `${'module' | 'box' | 'tile'}:${string}`;

export type DropTarget = { toolbox: true } | { box: string } | { col: number; row: number };
export type DragSource = 'board' | 'toolbox' | { box: string };

export interface TileReference {
  store: string;
  field: string;
  label: string;
}

export interface DashboardTileQuery {
  tile: string;
  store: string;
  data: 'count' | 'items';
  filter: FilterGroup;
  pageSize: number;
  maxPages: number;
  references: TileReference[];
}

export interface DayBuckets {
  buckets: { key: string; value: number }[];
  total: number;
}

export interface RingGroup {
  key: string | null;
  /** null: no key (shown as not assigned) or a record that is not in the reference page. */
  label: string | null;
  count: number;
  percent: number;
  color: string;
}

export interface RingGroups {
  groups: RingGroup[];
  total: number;
}

export interface UnavailableRow {
  id: string | null;
  name: string;
  initials: string;
  color: string;
  /** null when the reason is unknown. */
  reason: string | null;
  badge: 'info' | 'primary' | 'secondary' | 'error' | 'neutral';
}
