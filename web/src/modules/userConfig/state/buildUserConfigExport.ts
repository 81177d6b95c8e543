import { contentValue } from '../utils/contentValue';
import {
  type ExportedFilter,
  type ExportedView,
  USER_CONFIG_EXPORT_FORMAT,
  USER_CONFIG_EXPORT_VERSION,
  type UserConfigExportFile,
} from '../utils/UserConfigExportFile';
import { currentUserRecords } from './currentUserRecords';
import { EXPORTED_CONFIG_KEYS } from './EXPORTED_CONFIG_KEYS';
import { getConfigValue } from './getConfigValue';

/** The export file of the signed-in user's configuration at that time. */
export function buildUserConfigExport(now: Date = new Date()): UserConfigExportFile {
  const { filters, views } = currentUserRecords();
  const configs: Record<string, unknown> = {};
  for (const key of EXPORTED_CONFIG_KEYS) configs[key] = getConfigValue(key);
  const exportedFilters: ExportedFilter[] = filters.map((f) => ({
    ref: String(f.Id),
    listType: String(f.ListType ?? ''),
    name: String(f.Name ?? ''),
    content: contentValue(f.Content),
    defaultFilter: f.DefaultFilter === true,
  }));
  const refs = new Set(exportedFilters.map((f) => f.ref));
  const exportedViews: ExportedView[] = views.map((v) => {
    const filterId = typeof v.FilterPreferencesId === 'string' ? v.FilterPreferencesId : null;
    return {
      listType: String(v.ListType ?? ''),
      name: String(v.Name ?? ''),
      content: contentValue(v.Content),
      isDefault: v.IsDefault === true,
      filterRef: filterId !== null && refs.has(filterId) ? filterId : null,
    };
  });
  return {
    format: USER_CONFIG_EXPORT_FORMAT,
    version: USER_CONFIG_EXPORT_VERSION,
    exportedAt: now.toISOString(),
    configs,
    filters: exportedFilters,
    views: exportedViews,
  };
}
