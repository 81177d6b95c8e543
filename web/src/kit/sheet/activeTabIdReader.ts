// Where sheets read the workspace's active tab id when Ctrl+S is pressed: the tab store of
// this window, unless a host (the development harness) installs a reader of its own.
import { useTabsStore } from '../../modules/tabs/state/useTabsStore';

let reader: () => string | null | undefined = () => useTabsStore.getState().activeTabId;

/** Replaces the reader of the active tab id. */
export function setActiveTabIdReader(next: () => string | null | undefined): void {
  reader = next;
}

/** The active tab id now (null when no tab is active). */
export function readActiveTabId(): string | null | undefined {
  return reader();
}
