import i18next from 'i18next';
import { useTabsStore } from '../../tabs/state/useTabsStore';
import { reconstructTabProps, resolveTabComponent } from '../../tabs/utils/tabRegistry';
import type { ModuleEntry } from '../state/boardTypes';

/**
 * Opens a module of the board in its tab: an open tab is made active (when asked), else the
 * tab id is resolved into its screen and opened, closable, with its translated title. A
 * module that resolves into nothing opens nothing and is logged.
 */
export function selectModule(module: Pick<ModuleEntry, 'tabId' | 'titleKey'>, options: { activate?: boolean } = {}): void {
  const { activate = true } = options;
  const tabs = useTabsStore.getState();
  if (tabs.getTabById(module.tabId)) {
    if (activate) tabs.setActiveTab(module.tabId);
    return;
  }
  const resolved = resolveTabComponent(module.tabId);
  if (resolved === null) {
    console.warn(`[useSelectModule] Module non résolvable: ${module.tabId}`);
    return;
  }
  tabs.openTab({
    id: module.tabId,
    title: i18next.t(`navigationBoard:${module.titleKey}`, { defaultValue: module.tabId }),
    component: resolved.component,
    icon: resolved.icon,
    props: reconstructTabProps(module.tabId),
    closable: true,
    activate,
  });
}
