// Stored view content, column merging and the preset rules, from the core.
import type { EntityRecord } from '../../../core/coreTypes';
import type { PresetKind, PresetUpdate, ViewColumn, ViewPreset, ViewState } from './viewPresetTypes';
import * as coreOps from '../../../core/ops.generated';

type Flags = [isCompact: boolean, isColored?: boolean, sidebarFilters?: boolean, showLocks?: boolean];

export const viewPresets = {
  DEFAULT_PRESET_ID: '__default__',
  parseViewContent: (text: string | null | undefined) => coreOps.parseViewContent<ViewState | null>(text ?? null),
  serializeViewContent: (columns: readonly ViewColumn[], ...flags: Flags) =>
    coreOps.serializeViewContent<string>(columns, ...flags),
  serializeViewColumns: (definitions: readonly Record<string, unknown>[], ...flags: Flags) =>
    coreOps.serializeViewColumns<string>(definitions, ...flags),
  mergeViewColumns: <T extends { key: string }>(stored: readonly ViewColumn[], definitions: readonly T[]) =>
    coreOps.mergeViewColumns<(T & { visible: boolean; width?: number; sortDirection?: 'ASC' | 'DESC' })[]>(stored, definitions),
  splitRelationalColumns: <T extends { key: string }>(columns: readonly T[]) =>
    coreOps.splitRelationalColumns<{ mainColumns: T[]; relationalGroups: Record<string, T[]> }>(columns),
  withColumnSort: (columns: readonly ViewColumn[], key: string, direction: 'ASC' | 'DESC') =>
    coreOps.withColumnSort<ViewColumn[]>(columns, key, direction),
  listPresets: (kind: PresetKind, records: readonly EntityRecord[], listType: string, deletedIds: readonly string[]) =>
    coreOps.listPresets<ViewPreset[]>(kind, records, listType, deletedIds),
  newPresetName: (kind: PresetKind, records: readonly EntityRecord[], listType: string) =>
    coreOps.newPresetName<string>(kind, records, listType),
  /** The favourite flag writes that keep at most one favourite per list type. */
  toggleFavoriteUpdates: (kind: PresetKind, records: readonly EntityRecord[], listType: string, id: string) =>
    coreOps.toggleFavoriteUpdates<PresetUpdate[]>(kind, records, listType, id),
  renameUpdate: (kind: PresetKind, records: readonly EntityRecord[], id: string, name: string) =>
    coreOps.renameUpdate<PresetUpdate | null>(kind, records, id, name),
  /**
   * The content to write back from the editor, or null. Content that could not be read is
   * never overwritten unless the user edited the selection.
   */
  presetContentToWrite: (stored: string, serialized: string, storedReadable: boolean, userEdited: boolean) =>
    coreOps.presetContentToWrite<string | null>(stored, serialized, storedReadable, userEdited),
  viewContentToWrite: (stored: string, serialized: string, userEdited: boolean) =>
    coreOps.viewContentToWrite<string | null>(stored, serialized, userEdited),
  /** The same for a filter preset: one with an unknown operator is left as stored unless edited. */
  filterContentToWrite: (stored: string, serialized: string, userEdited: boolean) =>
    coreOps.filterContentToWrite<string | null>(stored, serialized, userEdited),
  viewStateFromDefault: (catalogColumns: readonly Record<string, unknown>[], defaultView?: unknown) =>
    coreOps.viewStateFromDefault<ViewState>(catalogColumns, defaultView ?? null),
  resolveActiveView: (savedViews: readonly EntityRecord[], selectedId: string | null, fallback: ViewState) =>
    coreOps.resolveActiveView<{ viewId: string; state: ViewState; filterPreferencesId: string | null }>(savedViews,
      selectedId,
      fallback,
    ),
  resolveActiveFilterPreset: (
    savedPresets: readonly EntityRecord[],
    selectedId: string | null,
    viewPresetId: string | null,
    defaultContent: string | null,
  ) =>
    coreOps.resolveActiveFilterPreset<{ filterId: string; content: string | null }>(savedPresets,
      selectedId,
      viewPresetId,
      defaultContent,
    ),
  sortFromColumns: (columns: readonly ViewColumn[]) =>
    coreOps.sortFromColumns<{ field: string; direction: 'ASC' | 'DESC' } | null>(columns),
};
