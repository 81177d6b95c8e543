// Stored view content, column merging and the preset rules, from the core.
import { callCore } from '../../../core/callCore';
import type { EntityRecord } from '../../../core/coreTypes';
import type { PresetKind, PresetUpdate, ViewColumn, ViewPreset, ViewState } from './viewPresetTypes';

type Flags = [isCompact: boolean, isColored?: boolean, sidebarFilters?: boolean, showLocks?: boolean];

export const viewPresets = {
  DEFAULT_PRESET_ID: '__default__',
  parseViewContent: (text: string | null | undefined) => callCore<ViewState | null>('parseViewContent', text ?? null),
  serializeViewContent: (columns: readonly ViewColumn[], ...flags: Flags) =>
    callCore<string>('serializeViewContent', columns, ...flags),
  serializeViewColumns: (definitions: readonly Record<string, unknown>[], ...flags: Flags) =>
    callCore<string>('serializeViewColumns', definitions, ...flags),
  mergeViewColumns: <T extends { key: string }>(stored: readonly ViewColumn[], definitions: readonly T[]) =>
    callCore<(T & { visible: boolean; width?: number; sortDirection?: 'ASC' | 'DESC' })[]>('mergeViewColumns', stored, definitions),
  splitRelationalColumns: <T extends { key: string }>(columns: readonly T[]) =>
    callCore<{ mainColumns: T[]; relationalGroups: Record<string, T[]> }>('splitRelationalColumns', columns),
  withColumnSort: (columns: readonly ViewColumn[], key: string, direction: 'ASC' | 'DESC') =>
    callCore<ViewColumn[]>('withColumnSort', columns, key, direction),
  listPresets: (kind: PresetKind, records: readonly EntityRecord[], listType: string, deletedIds: readonly string[]) =>
    callCore<ViewPreset[]>('listPresets', kind, records, listType, deletedIds),
  newPresetName: (kind: PresetKind, records: readonly EntityRecord[], listType: string) =>
    callCore<string>('newPresetName', kind, records, listType),
  /** The favourite flag writes that keep at most one favourite per list type. */
  toggleFavoriteUpdates: (kind: PresetKind, records: readonly EntityRecord[], listType: string, id: string) =>
    callCore<PresetUpdate[]>('toggleFavoriteUpdates', kind, records, listType, id),
  renameUpdate: (kind: PresetKind, records: readonly EntityRecord[], id: string, name: string) =>
    callCore<PresetUpdate | null>('renameUpdate', kind, records, id, name),
  /**
   * The content to write back from the editor, or null. Content that could not be read is
   * never overwritten unless the user edited the selection.
   */
  presetContentToWrite: (stored: string, serialized: string, storedReadable: boolean, userEdited: boolean) =>
    callCore<string | null>('presetContentToWrite', stored, serialized, storedReadable, userEdited),
  viewContentToWrite: (stored: string, serialized: string, userEdited: boolean) =>
    callCore<string | null>('viewContentToWrite', stored, serialized, userEdited),
  /** The same for a filter preset: one with an unknown operator is left as stored unless edited. */
  filterContentToWrite: (stored: string, serialized: string, userEdited: boolean) =>
    callCore<string | null>('filterContentToWrite', stored, serialized, userEdited),
  viewStateFromDefault: (catalogColumns: readonly Record<string, unknown>[], defaultView?: unknown) =>
    callCore<ViewState>('viewStateFromDefault', catalogColumns, defaultView ?? null),
  resolveActiveView: (savedViews: readonly EntityRecord[], selectedId: string | null, fallback: ViewState) =>
    callCore<{ viewId: string; state: ViewState; filterPreferencesId: string | null }>(
      'resolveActiveView',
      savedViews,
      selectedId,
      fallback,
    ),
  resolveActiveFilterPreset: (
    savedPresets: readonly EntityRecord[],
    selectedId: string | null,
    viewPresetId: string | null,
    defaultContent: string | null,
  ) =>
    callCore<{ filterId: string; content: string | null }>(
      'resolveActiveFilterPreset',
      savedPresets,
      selectedId,
      viewPresetId,
      defaultContent,
    ),
  sortFromColumns: (columns: readonly ViewColumn[]) =>
    callCore<{ field: string; direction: 'ASC' | 'DESC' } | null>('sortFromColumns', columns),
};
