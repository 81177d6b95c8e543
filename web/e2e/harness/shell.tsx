// The whole page as the product starts it, for end-to-end tests and screenshots, with the tabs
// store and a few shell operations handed to the test through `window`.
import '../../src/index.css';
import '../../src/modules/theme/styles/fonts';
import { useTabsStore } from '../../src/modules/tabs/state/useTabsStore';
import { openTabById } from '../../src/modules/tabs/utils/openTabById';
import { windowTabRegistry } from '../../src/modules/tabs/state/windowTabRegistry';
import { favoriteTabActions } from '../../src/modules/tabs/hooks/useFavoriteTabs';
import { startPage } from '../../src/shell/utils/startPage';

const shell = {
  openTabById,
  /** Opens a tab whose screen is missing. */
  openBrokenTab: (id: string) => useTabsStore.getState().openTab({ id, title: id, component: null }),
  tabIds: () => useTabsStore.getState().tabs.map((t) => t.id),
  activeTabId: () => useTabsStore.getState().activeTabId,
  closeTab: (id: string) => useTabsStore.getState().closeTab(id),
  setActiveTab: (id: string) => useTabsStore.getState().setActiveTab(id),
  markDirty: (id: string) => useTabsStore.getState().updateTab(id, { isDirty: true }),
  registryEntries: () => Object.fromEntries(windowTabRegistry.entries()),
  addFavorite: favoriteTabActions.addFavorite,
};

declare global {
  interface Window {
    shell: typeof shell;
  }
}

window.shell = shell;
void startPage();
