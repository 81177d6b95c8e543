import { type Check, configSchema as s } from './configSchema';
import {
  type ExportedFilter,
  type ExportedView,
  USER_CONFIG_EXPORT_FORMAT,
  USER_CONFIG_EXPORT_VERSION,
  type UserConfigExportFile,
} from './UserConfigExportFile';

const anyJson: Check<unknown> = (raw) => raw;
const no = () => false;

const filter = s.object<ExportedFilter>({
  ref: s.field(s.text),
  listType: s.field(s.text),
  name: s.field(s.text),
  content: s.field(anyJson),
  defaultFilter: s.field(s.boolean, no),
});

const view = s.object<ExportedView>({
  listType: s.field(s.text),
  name: s.field(s.text),
  content: s.field(anyJson),
  isDefault: s.field(s.boolean, no),
  filterRef: s.field(s.nullable(s.text), () => null),
});

const file = s.object<UserConfigExportFile>({
  format: s.field(s.oneOf([USER_CONFIG_EXPORT_FORMAT] as const)),
  version: s.field((raw) => (raw === USER_CONFIG_EXPORT_VERSION ? USER_CONFIG_EXPORT_VERSION : undefined)),
  exportedAt: s.field(s.text),
  configs: s.field(s.recordOf(anyJson), () => ({})),
  filters: s.field(s.arrayOf(filter), () => []),
  views: s.field(s.arrayOf(view), () => []),
});

/** The export file in the text, or null when the text is not JSON or not such a file. */
export function parseUserConfigExport(text: string): UserConfigExportFile | null {
  let raw: unknown;
  try {
    raw = JSON.parse(text);
  } catch {
    return null;
  }
  return file(raw) ?? null;
}
