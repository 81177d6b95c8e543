import { useTabsStore } from '../../tabs/state/useTabsStore';
import { LIVE_PREVIEW_TAB_ID, resolveTabComponent } from '../../tabs/utils/tabRegistry';

/** Brings the one live preview tab to the front with that title, opening it when needed. */
export function openLivePreviewTab(title: string): void {
  const store = useTabsStore.getState();
  if (store.getTabById(LIVE_PREVIEW_TAB_ID)) {
    store.updateTab(LIVE_PREVIEW_TAB_ID, { title });
    store.setActiveTab(LIVE_PREVIEW_TAB_ID);
    return;
  }
  const resolved = resolveTabComponent(LIVE_PREVIEW_TAB_ID);
  if (!resolved) return;
  store.openTab({ id: LIVE_PREVIEW_TAB_ID, title, component: resolved.component, icon: resolved.icon, closable: true });
}
