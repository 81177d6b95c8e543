// The modules a user opens from the home board, by tab id, with their title keys in the
// "navigationBoard" namespace and the text colour their icon takes in the tab bar and the
// favourites: both read from the core's module registry. Before the core is loaded nothing
// is known (and nothing is kept), so a title falls back to the tab id and an icon to the
// default colour.
import { boardTables } from '../../board/utils/boardTables';
import { getModuleTextColor as coreModuleTextColor } from '../../board/utils/getModuleTextColor';

let titleKeys: ReadonlyMap<string, string> | undefined;
const colors = new Map<string, string | undefined>();

/** Tab id to title key, in registry order (planning first, then every other module in place). */
export function moduleTitleKeys(): ReadonlyMap<string, string> {
  if (titleKeys) return titleKeys;
  try {
    titleKeys = new Map(boardTables.moduleRegistry().map((m) => [m.tabId, m.titleKey]));
    return titleKeys;
  } catch {
    return new Map();
  }
}

/** The text class of a tab's module; a sheet takes the colour of its entity's list. */
export function getModuleTextColor(tabId: string): string | undefined {
  if (colors.has(tabId)) return colors.get(tabId);
  try {
    const color = coreModuleTextColor(tabId);
    colors.set(tabId, color);
    return color;
  } catch {
    return undefined;
  }
}
