// The shapes of stored views and presets as the core reads and writes them.
import type { EntityRecord } from '../../../core/coreTypes';

export interface ViewColumn {
  key: string;
  width?: number;
  sortDirection?: 'ASC' | 'DESC';
}

export interface ViewState {
  columns: ViewColumn[];
  isCompact: boolean;
  isColored: boolean;
  sidebarFilters: boolean;
  showLocks: boolean;
}

export interface ViewPreset {
  id: string;
  name: string;
  isDefault: boolean;
  isHardcoded: boolean;
  isDeleted: boolean;
  filterPreferencesId?: string;
  isCompact?: boolean;
  isColored?: boolean;
  sidebarFilters?: boolean;
  showLocks?: boolean;
  apiView?: EntityRecord;
  apiFilter?: EntityRecord;
}

export type PresetKind = 'view' | 'filter';

export interface PresetUpdate {
  id: string;
  updates: Record<string, unknown>;
}
