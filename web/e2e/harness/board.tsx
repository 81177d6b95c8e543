// The whole page as the product starts it (hubs included, so the session becomes ready and the
// board's tiles load), with the tabs store and the user configuration handed to the test.
import '../../src/index.css';
import '../../src/modules/theme/styles/fonts';
import { boardLayoutOps } from '../../src/modules/board/utils/boardLayoutOps';
import { getStoreByName } from '../../src/data/stores/storeRegistry';
import { installRealtime } from '../../src/modules/realtime/state/installRealtime';
import { workspaceMounted } from '../../src/utils/afterWorkspacePaint';
import { useTabsStore } from '../../src/modules/tabs/state/useTabsStore';
import { openTabById } from '../../src/modules/tabs/utils/openTabById';
import { getConfigValue } from '../../src/modules/userConfig/state/getConfigValue';
import { setConfigValue } from '../../src/modules/userConfig/state/setConfigValue';
import { userConfigStore } from '../../src/modules/userConfig/state/userConfigStore';
import { openTransferredTab } from '../../src/shell/utils/openTransferredTab';
import { startPage } from '../../src/shell/utils/startPage';
import type { FilterGroup } from '../../src/core/coreTypes';

const board = {
  openTabById,
  /** Opens a tab as one handed over by another window (a detached window has no board of its own). */
  openTransferredTab,
  tabIds: () => useTabsStore.getState().tabs.map((t) => t.id),
  activeTabId: () => useTabsStore.getState().activeTabId,
  closeTab: (id: string) => useTabsStore.getState().closeTab(id),
  setActiveTab: (id: string) => useTabsStore.getState().setActiveTab(id),
  layout: () => getConfigValue('navigationBoardLayout'),
  /** Writes a layout text as it could have been stored (not JSON, not fitting), without saving. */
  storeLayoutText: (text: string) => {
    setConfigValue('navigationBoardLayout', getConfigValue('navigationBoardLayout'));
    const row = userConfigStore().getItems().find((r) => r.Label === 'navigationBoardLayout')!;
    userConfigStore().updateItemLocally(String(row.Id), { Content: text });
  },
  /** The default layout, written and saved at once. */
  resetLayout: async () => {
    setConfigValue('navigationBoardLayout', boardLayoutOps.defaultLayout());
    await userConfigStore().saveAll();
  },
  /** The server's number of records of a store matching a filter. */
  count: async (store: string, filterTree: FilterGroup) =>
    (await getStoreByName(store)!.fetchRaw({ page: 1, pageSize: 1, filterTree })).totalItems,
};

declare global {
  interface Window {
    board: typeof board;
  }
}

window.board = board;
installRealtime();
// No workspace here: the hubs start after this page's next frame, as after a workspace's.
workspaceMounted();
void startPage();
