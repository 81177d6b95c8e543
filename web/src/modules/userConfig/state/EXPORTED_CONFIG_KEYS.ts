import type { UserConfigKey } from './UserConfigValues';

/**
 * The preferences a configuration export carries, in the file's order. Favourites, the
 * printer and the planning choices belong to one database or one workstation and stay out.
 */
export const EXPORTED_CONFIG_KEYS: readonly UserConfigKey[] = Object.freeze([
  'askSaveOnTabClose',
  'openSheetOnCreate',
  'tableCompactMode',
  'tableSidebarFiltersMode',
  'tableShowLocksMode',
  'navigationBoardLayout',
]);
