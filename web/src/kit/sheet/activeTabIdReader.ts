// Where sheets read the workspace's active tab id when Ctrl+S is pressed. The workspace's tab
// store installs its reader at start-up; until one is installed every sheet counts as active.
let reader: () => string | null | undefined = () => undefined;

/** Installs the reader of the workspace's active tab id (the tab store's `activeTabId`). */
export function setActiveTabIdReader(next: () => string | null | undefined): void {
  reader = next;
}

/** The active tab id now; undefined when no workspace has installed a reader. */
export function readActiveTabId(): string | null | undefined {
  return reader();
}
