import type { LivePreviewTarget } from '../../print/state/LivePreviewTarget';
import { useTabsStore } from '../../tabs/state/useTabsStore';
import { LIVE_PREVIEW_TAB_ID, resolveTabComponent } from '../../tabs/utils/tabRegistry';

/** Shows a live preview in the one preview tab, titled "Aperçu — <what>". */
export function openLivePreview(target: LivePreviewTarget, what: string): void {
  const resolved = resolveTabComponent(LIVE_PREVIEW_TAB_ID);
  if (!resolved) return;
  const store = useTabsStore.getState();
  const title = `Aperçu — ${what}`;
  if (store.getTabById(LIVE_PREVIEW_TAB_ID)) {
    store.updateTab(LIVE_PREVIEW_TAB_ID, { title, props: { target } });
    store.setActiveTab(LIVE_PREVIEW_TAB_ID);
    return;
  }
  store.openTab({ id: LIVE_PREVIEW_TAB_ID, title, component: resolved.component, icon: resolved.icon, props: { target }, closable: true });
}
