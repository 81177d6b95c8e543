// The user-configuration export file: UTF-8 JSON, two-space indentation.

export const USER_CONFIG_EXPORT_FORMAT = 'vorlane2-user-config';
export const USER_CONFIG_EXPORT_VERSION = 1;

export interface ExportedFilter {
  /** The filter record's id at export: it only links views to filters inside the file. */
  ref: string;
  listType: string;
  name: string;
  content: unknown;
  defaultFilter: boolean;
}

export interface ExportedView {
  listType: string;
  name: string;
  content: unknown;
  isDefault: boolean;
  /** The `ref` of the filter entry this view applies, or null. */
  filterRef: string | null;
}

export interface UserConfigExportFile {
  format: typeof USER_CONFIG_EXPORT_FORMAT;
  version: typeof USER_CONFIG_EXPORT_VERSION;
  /** The export time, ISO-8601 in UTC. */
  exportedAt: string;
  configs: Record<string, unknown>;
  filters: ExportedFilter[];
  views: ExportedView[];
}
