import type { TableMode } from './TableMode';

/** The mode a table opens in: the default asked for, else the first available, else rows. */
export function initialTableMode(defaultMode: TableMode | undefined, availableModes: readonly TableMode[] | undefined): TableMode {
  if (defaultMode && (!availableModes || availableModes.includes(defaultMode))) return defaultMode;
  return availableModes?.[0] ?? 'rows';
}
