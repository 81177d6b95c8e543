// Stored view content, column merging and the preset rules, from the core.
import type { EntityRecord } from '../../../core/coreTypes';
import type {
  ColumnDefinitionLike,
  DefaultView,
  MergedViewColumn,
  PresetKind,
  ViewColumn,
  ViewState,
} from '../../../core/types/lines';
import * as coreOps from '../../../core/ops.generated';

type Flags = [isCompact: boolean, isColored?: boolean, sidebarFilters?: boolean, showLocks?: boolean];

export const viewPresets = {
  DEFAULT_PRESET_ID: '__default__',
  parseViewContent: (text: string | null | undefined) => coreOps.parseViewContent(text ?? null),
  serializeViewContent: (columns: readonly ViewColumn[], ...flags: Flags) => coreOps.serializeViewContent(columns, ...flags),
  serializeViewColumns: (definitions: readonly ColumnDefinitionLike[], ...flags: Flags) =>
    coreOps.serializeViewColumns(definitions, ...flags),
  // The core answers each definition it was given, with the merge's members set: the page's
  // own definition type is kept through it.
  mergeViewColumns: <T extends ColumnDefinitionLike>(stored: readonly ViewColumn[], definitions: readonly T[]) =>
    coreOps.mergeViewColumns(stored, definitions) as (T & MergedViewColumn)[],
  splitRelationalColumns: <T extends ColumnDefinitionLike>(columns: readonly T[]) =>
    coreOps.splitRelationalColumns(columns) as { mainColumns: T[]; relationalGroups: Record<string, T[]> },
  withColumnSort: (columns: readonly ViewColumn[], key: string, direction: 'ASC' | 'DESC') =>
    coreOps.withColumnSort(columns, key, direction),
  listPresets: (kind: PresetKind, records: readonly EntityRecord[], listType: string, deletedIds: readonly string[]) =>
    coreOps.listPresets(kind, records, listType, deletedIds),
  newPresetName: (kind: PresetKind, records: readonly EntityRecord[], listType: string) =>
    coreOps.newPresetName(kind, records, listType),
  /** The favourite flag writes that keep at most one favourite per list type. */
  toggleFavoriteUpdates: (kind: PresetKind, records: readonly EntityRecord[], listType: string, id: string) =>
    coreOps.toggleFavoriteUpdates(kind, records, listType, id),
  renameUpdate: (kind: PresetKind, records: readonly EntityRecord[], id: string, name: string) =>
    coreOps.renameUpdate(kind, records, id, name),
  /**
   * The content to write back from the editor, or null. Content that could not be read is
   * never overwritten unless the user edited the selection.
   */
  presetContentToWrite: (stored: string, serialized: string, storedReadable: boolean, userEdited: boolean) =>
    coreOps.presetContentToWrite(stored, serialized, storedReadable, userEdited),
  viewContentToWrite: (stored: string, serialized: string, userEdited: boolean) =>
    coreOps.viewContentToWrite(stored, serialized, userEdited),
  /** The same for a filter preset: one with an unknown operator is left as stored unless edited. */
  filterContentToWrite: (stored: string, serialized: string, userEdited: boolean) =>
    coreOps.filterContentToWrite(stored, serialized, userEdited),
  viewStateFromDefault: (catalogColumns: readonly ColumnDefinitionLike[], defaultView?: DefaultView | null) =>
    coreOps.viewStateFromDefault(catalogColumns, defaultView ?? null),
  resolveActiveView: (savedViews: readonly EntityRecord[], selectedId: string | null, fallback: ViewState) =>
    coreOps.resolveActiveView(savedViews, selectedId, fallback),
  resolveActiveFilterPreset: (
    savedPresets: readonly EntityRecord[],
    selectedId: string | null,
    viewPresetId: string | null,
    defaultContent: string | null,
  ) => coreOps.resolveActiveFilterPreset(savedPresets, selectedId, viewPresetId, defaultContent),
  sortFromColumns: (columns: readonly ViewColumn[]) => coreOps.sortFromColumns(columns),
};
