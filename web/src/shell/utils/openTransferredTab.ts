// A tab handed over by another window is opened here; one that no screen of this window serves
// goes straight back to the main window.
import { useTabsStore } from '../../modules/tabs/state/useTabsStore';
import { windowTabRegistry } from '../../modules/tabs/state/windowTabRegistry';
import { reconstructTabProps, resolveTabComponent } from '../../modules/tabs/utils/tabRegistry';
import { reattachTab } from '../../modules/windows/state/currentWindow';

export interface TransferredTab {
  id: string;
  title?: string;
  props?: Record<string, unknown>;
  closable?: boolean;
}

export function openTransferredTab({ id, title, props, closable }: TransferredTab): void {
  if (!id) return;
  const resolved = resolveTabComponent(id);
  if (!resolved) {
    console.warn(`DetachedWindow: tab ${id} has no screen here, handed back to the main window`);
    reattachTab({ id, title: title || id, props, closable: closable ?? true });
    return;
  }
  // Forgotten here only, so opening it is not redirected to the window that had it.
  windowTabRegistry.forgetTab(id);
  useTabsStore.getState().openTab({
    id,
    title: title || id,
    component: resolved.component,
    props: props ?? reconstructTabProps(id),
    icon: resolved.icon,
    closable: closable ?? true,
  });
}

/** A detached window gives every one of its tabs back to the main window, in order. */
export function handBackAllTabs(): void {
  for (const tab of useTabsStore.getState().tabs)
    reattachTab({ id: tab.id, title: tab.title, props: tab.props, closable: tab.closable ?? true });
}

/** The main window takes back a tab: forgotten in this registry, opened when it resolves, else dropped. */
export function receiveHandedBackTab({ id, title, props, closable }: TransferredTab): void {
  windowTabRegistry.forgetTab(id);
  const resolved = resolveTabComponent(id);
  if (!resolved) return;
  useTabsStore.getState().openTab({ id, title: title || id, component: resolved.component, props, closable: closable ?? true, icon: resolved.icon });
}
