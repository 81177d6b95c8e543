// From a tab id alone to the screen that shows it and the props it needs, so a tab can travel
// between windows, be reopened from a favourite or a link, and be rebuilt on arrival.
import { screenNotAvailable } from '../components/ScreenNotAvailable';
import type { TabIcon, TabScreen } from '../state/TabDescriptor';
import { entityTabTargets } from './entityTabTargets';
import { LIVE_PREVIEW_TAB_ID, NAVIGATION_BOARD_PAGE, NAVIGATION_BOARD_TAB_ID, SPECIAL_PAGES } from './specialPages';
import { TAB_ID_PATTERN } from './TAB_ID_PATTERN';
import { getRegisteredListScreen, getRegisteredScreen } from './tabScreens';

export { LIVE_PREVIEW_TAB_ID };

export interface ResolvedTab {
  component: TabScreen;
  icon: TabIcon;
}

const named = (screen: string): TabScreen => getRegisteredScreen(screen) ?? screenNotAvailable(screen);

export function resolveTabComponent(tabId: string): ResolvedTab | null {
  if (tabId === NAVIGATION_BOARD_TAB_ID) return { component: named(NAVIGATION_BOARD_PAGE.screen), icon: NAVIGATION_BOARD_PAGE.icon };
  const sheet = TAB_ID_PATTERN.exec(tabId);
  if (sheet) {
    const target = entityTabTargets.byLowerEndpoint(sheet[1]!);
    if (target?.sheetName) return { component: named(target.sheetName), icon: target.icon };
  }
  // List ids are compared exactly: "ClientS" is no list.
  const list = entityTabTargets.byListId(tabId);
  if (list)
    return { component: getRegisteredListScreen(list.endpoint) ?? screenNotAvailable(`GenericListPage (${list.endpoint})`), icon: list.icon };
  const special = Object.hasOwn(SPECIAL_PAGES, tabId) ? SPECIAL_PAGES[tabId] : undefined;
  if (special) return { component: named(special.screen), icon: special.icon };
  return null;
}

export function reconstructTabProps(tabId: string): Record<string, unknown> | undefined {
  if (tabId === NAVIGATION_BOARD_TAB_ID) return { navigationBoardTabId: NAVIGATION_BOARD_TAB_ID };
  if (tabId === LIVE_PREVIEW_TAB_ID) return undefined;
  const sheet = TAB_ID_PATTERN.exec(tabId);
  if (sheet && entityTabTargets.byLowerEndpoint(sheet[1]!)) return { entityId: sheet[2] };
  return undefined;
}
