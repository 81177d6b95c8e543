import i18next from 'i18next';
import { livePreviewTitle } from '../../lists/utils/openLivePreview';
import { useTabsStore } from '../state/useTabsStore';
import { moduleTitleKeys } from './moduleTabs';
import { navigationBoardTitle } from './navigationBoardTitle';
import { LIVE_PREVIEW_TAB_ID, NAVIGATION_BOARD_TAB_ID } from './specialPages';
import { tabTitleFor } from './tabTitleFor';

function textTableTitle(tabId: string, moduleKeys: ReadonlyMap<string, string>): string | null {
  if (moduleKeys.has(tabId)) return tabTitleFor(tabId);
  if (tabId === NAVIGATION_BOARD_TAB_ID) return navigationBoardTitle();
  if (tabId === LIVE_PREVIEW_TAB_ID) return livePreviewTitle();
  return null;
}

/**
 * A tab titled from the text tables (a module's, the home board's, the live preview's) takes
 * its title again in the new language; a sheet's own tab follows through its sheet.
 */
export function retitleTabs(): void {
  const store = useTabsStore.getState();
  const keys = moduleTitleKeys();
  for (const tab of store.tabs) {
    const title = textTableTitle(tab.id, keys);
    if (title && title !== tab.title) store.updateTab(tab.id, { title });
  }
}

let installed = false;

export function installTabRetitling(): void {
  if (installed) return;
  installed = true;
  i18next.on('languageChanged', retitleTabs);
}
