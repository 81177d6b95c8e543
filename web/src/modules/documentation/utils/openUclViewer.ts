import { useTabsStore } from '../../tabs/state/useTabsStore';
import { resolveTabComponent } from '../../tabs/utils/tabRegistry';
import { useUclViewerStore } from '../state/useUclViewerStore';

export const UCL_VIEWER_TAB_ID = 'ucl-viewer';

/** Shows the rule viewer, on that document when one is given; never a second tab. */
export function openUclViewer(docId?: string): void {
  if (docId !== undefined) useUclViewerStore.getState().setSelectedDocId(docId);
  const tabs = useTabsStore.getState();
  if (tabs.getTabById(UCL_VIEWER_TAB_ID)) {
    tabs.setActiveTab(UCL_VIEWER_TAB_ID);
    return;
  }
  const resolved = resolveTabComponent(UCL_VIEWER_TAB_ID);
  tabs.openTab({ id: UCL_VIEWER_TAB_ID, title: 'Use Cases', component: resolved?.component ?? null, icon: resolved?.icon, closable: true, activate: true });
}
