// Every close from the tab bar goes through the save-before-close question, one tab after the
// other: a tab closes only when its question allows it.
import { useMemo } from 'react';
import { useTabsStore } from '../state/useTabsStore';
import { askToCloseTab } from '../utils/askToCloseTab';

async function closeGuarded(id: string): Promise<boolean> {
  const tab = useTabsStore.getState().getTabById(id);
  if (!tab || tab.isPinned) return false;
  if (!(await askToCloseTab(tab))) return false;
  useTabsStore.getState().closeTab(id);
  return true;
}

async function closeEach(ids: string[]): Promise<void> {
  for (const id of ids) await closeGuarded(id);
}

export interface TabCloseActions {
  guardedCloseTab(id: string): Promise<boolean>;
  guardedCloseOtherTabs(id: string): Promise<void>;
  guardedCloseAllTabs(): Promise<void>;
}

export const tabCloseActions: TabCloseActions = {
  guardedCloseTab: closeGuarded,
  guardedCloseOtherTabs: (id) => closeEach(useTabsStore.getState().tabs.filter((t) => !t.isPinned && t.id !== id).map((t) => t.id)),
  guardedCloseAllTabs: () => closeEach(useTabsStore.getState().tabs.filter((t) => !t.isPinned).map((t) => t.id)),
};

export function useTabCloseActions(): TabCloseActions {
  return useMemo(() => tabCloseActions, []);
}
