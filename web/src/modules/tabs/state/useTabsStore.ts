// The tabs of this window, in memory only: order, the active tab and a counter for ids made
// here. Every open and close is told to the cross-window registry.
import { setActiveTabIdReader } from '../../../kit/sheet/activeTabIdReader';
import { setSheetTabTitles } from '../../../kit/sheet/sheetTabTitles';
import { createStore } from '../../../utils/createStore';
import type { OpenTabRequest, TabDescriptor } from './TabDescriptor';
import type { TabRegistry } from './TabRegistry';
import { setRegistryActivator, windowTabRegistry } from './windowTabRegistry';

export interface TabsState {
  tabs: TabDescriptor[];
  activeTabId: string | null;
  nextId: number;
  openTab(request: OpenTabRequest): void;
  closeTab(id: string): void;
  setActiveTab(id: string): void;
  reorderTabs(movedId: string, targetId: string): void;
  updateTab(id: string, changes: Partial<TabDescriptor>): void;
  getTabById(id: string): TabDescriptor | undefined;
  isTabActive(id: string): boolean;
  closeAllTabs(): void;
  closeOtherTabs(id: string): void;
  reset(): void;
}

let registry: TabRegistry = windowTabRegistry;

/** Tests give the store a registry of their own. */
export function setTabsRegistry(next: TabRegistry): void {
  registry = next;
}

export const useTabsStore = createStore<TabsState>((store) => {
  const get = store.getState;
  const set = store.setState;

  function openHere(request: OpenTabRequest, id: string): void {
    const { activate = true } = request;
    const state = get();
    if (state.tabs.some((t) => t.id === id)) {
      if (activate) set({ activeTabId: id });
      registry.registerTabOpen(id);
      return;
    }
    const tab: TabDescriptor = {
      id,
      title: request.title,
      component: request.component,
      props: request.props,
      closable: request.closable ?? true,
      isDirty: request.isDirty ?? false,
      icon: request.icon,
      isLoading: request.isLoading ?? false,
      isPinned: request.isPinned ?? false,
    };
    const tabs = [...state.tabs];
    if (tab.isPinned) tabs.unshift(tab);
    else {
      const active = tabs.findIndex((t) => t.id === state.activeTabId);
      if (active < 0) tabs.push(tab);
      else tabs.splice(active + 1, 0, tab);
    }
    set({ tabs, activeTabId: activate ? id : state.activeTabId, nextId: state.nextId + 1 });
    registry.registerTabOpen(id);
  }

  function withdraw(removed: TabDescriptor[]): void {
    for (const tab of removed) registry.registerTabClose(tab.id);
  }

  return {
    tabs: [],
    activeTabId: null,
    nextId: 1,

    openTab(request) {
      const id = request.id ?? `tab-${get().nextId}`;
      const holder = registry.findTabWindow(id);
      if (holder === null) {
        openHere(request, id);
        return;
      }
      // The holder comes forward with the tab; a holder that no longer answers is forgotten and
      // the tab opens here instead of staying unopenable.
      void registry.activateTabInWindow(holder, id).then((answered) => {
        if (answered) return;
        registry.forgetWindow(holder);
        if (registry.findTabWindow(id) === null) openHere(request, id);
      });
    },

    closeTab(id) {
      const state = get();
      const index = state.tabs.findIndex((t) => t.id === id);
      if (index < 0) {
        registry.registerTabClose(id);
        return;
      }
      if (state.tabs[index]!.isPinned) return;
      const tabs = state.tabs.filter((t) => t.id !== id);
      let activeTabId = state.activeTabId;
      if (activeTabId === id) activeTabId = tabs.length === 0 ? null : tabs[Math.max(0, index - 1)]!.id;
      set({ tabs, activeTabId });
      registry.registerTabClose(id);
    },

    setActiveTab(id) {
      if (get().tabs.some((t) => t.id === id)) set({ activeTabId: id });
    },

    reorderTabs(movedId, targetId) {
      if (movedId === targetId) return;
      const tabs = [...get().tabs];
      const from = tabs.findIndex((t) => t.id === movedId);
      const to = tabs.findIndex((t) => t.id === targetId);
      if (from < 0 || to < 0) return;
      const [moved] = tabs.splice(from, 1);
      tabs.splice(to, 0, moved!);
      set({ tabs });
    },

    updateTab(id, changes) {
      const tabs = get().tabs;
      if (!tabs.some((t) => t.id === id)) return;
      set({ tabs: tabs.map((t) => (t.id === id ? { ...t, ...changes, id } : t)) });
    },

    getTabById: (id) => get().tabs.find((t) => t.id === id),
    isTabActive: (id) => get().activeTabId === id,

    closeAllTabs() {
      const tabs = get().tabs;
      const pinned = tabs.filter((t) => t.isPinned);
      set({ tabs: pinned, activeTabId: pinned[0]?.id ?? null });
      withdraw(tabs.filter((t) => !t.isPinned));
    },

    closeOtherTabs(id) {
      const tabs = get().tabs;
      const kept = tabs.find((t) => t.id === id);
      if (!kept) return;
      const next = [...tabs.filter((t) => t.isPinned && t.id !== id), kept];
      set({ tabs: next, activeTabId: id });
      withdraw(tabs.filter((t) => !next.includes(t)));
    },

    reset() {
      const tabs = get().tabs;
      set({ tabs: [], activeTabId: null, nextId: 1 });
      withdraw(tabs);
    },
  };
});

setRegistryActivator((tabId, propsUpdate) => {
  const store = useTabsStore.getState();
  const tab = store.getTabById(tabId);
  if (!tab) return;
  store.setActiveTab(tabId);
  if (propsUpdate) store.updateTab(tabId, { props: { ...tab.props, ...propsUpdate } });
});

// The kit's sheets read the active tab and keep their own tab's title through this store.
setActiveTabIdReader(() => useTabsStore.getState().activeTabId);
setSheetTabTitles({
  titleOf: (tabId) => useTabsStore.getState().getTabById(tabId)?.title,
  setTitle: (tabId, title) => useTabsStore.getState().updateTab(tabId, { title }),
});
