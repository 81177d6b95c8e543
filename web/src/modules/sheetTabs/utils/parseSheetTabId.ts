import { getAllStoreNames, getStoreByName } from '../../../data/stores/storeRegistry';
import type { ParsedSheetTabId } from './ParsedSheetTabId';

/**
 * Reads a sheet tab id ("<endpoint in lower case>-<record id>") back into its store and record
 * id. The part before the first dash names the store exactly, else a registry key equal to it
 * without regard to case ("siteclient" finds "siteClient"); everything after the first dash is
 * the record id. Anything else ("navigation-board" while no store is called "navigation", an
 * id without dash or with an empty part) is no sheet tab.
 */
export function parseSheetTabId(tabId: string): ParsedSheetTabId | null {
  const dash = tabId.indexOf('-');
  if (dash <= 0 || dash === tabId.length - 1) return null;
  const part = tabId.slice(0, dash);
  let names: readonly string[];
  try {
    names = getAllStoreNames();
  } catch {
    // The core is not loaded yet: no store can be named.
    return null;
  }
  const lower = part.toLowerCase();
  const endpoint = names.includes(part) ? part : names.find((n) => n.toLowerCase() === lower);
  const store = endpoint ? getStoreByName(endpoint) : undefined;
  if (!endpoint || !store) return null;
  return { endpoint, entityId: tabId.slice(dash + 1), store };
}
