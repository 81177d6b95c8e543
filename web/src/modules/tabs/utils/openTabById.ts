// Opening a tab from its id alone (a favourite, a link, a module): resolved, titled and given
// the props it needs. An id that nothing resolves opens nothing.
import { useTabsStore } from '../state/useTabsStore';
import { reconstructTabProps, resolveTabComponent } from './tabRegistry';
import { tabTitleFor } from './tabTitleFor';

export function openTabById(tabId: string, extra: { title?: string; props?: Record<string, unknown> } = {}): boolean {
  const store = useTabsStore.getState();
  if (store.getTabById(tabId)) {
    store.setActiveTab(tabId);
    return true;
  }
  const resolved = resolveTabComponent(tabId);
  if (!resolved) return false;
  const props = reconstructTabProps(tabId);
  store.openTab({
    id: tabId,
    title: extra.title ?? tabTitleFor(tabId),
    component: resolved.component,
    icon: resolved.icon,
    props: extra.props || props ? { ...props, ...extra.props } : undefined,
    closable: true,
  });
  return true;
}
