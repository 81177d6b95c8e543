import i18next from 'i18next';
import { livePreviewTitle } from '../../lists/utils/openLivePreview';
import { useTabsStore } from '../state/useTabsStore';
import { moduleTitleKeys } from './moduleTabs';
import { LIVE_PREVIEW_TAB_ID } from './specialPages';
import { tabTitleFor } from './tabTitleFor';

/** A tab titled from the text tables (a module's, the live preview's) takes its title again in the new language. */
export function retitleTabs(): void {
  const store = useTabsStore.getState();
  const keys = moduleTitleKeys();
  for (const tab of store.tabs) {
    const title = keys.has(tab.id) ? tabTitleFor(tab.id) : tab.id === LIVE_PREVIEW_TAB_ID ? livePreviewTitle() : null;
    if (title && title !== tab.title) store.updateTab(tab.id, { title });
  }
}

let installed = false;

export function installTabRetitling(): void {
  if (installed) return;
  installed = true;
  i18next.on('languageChanged', retitleTabs);
}
