// Where sheets read the workspace's active tab id when Ctrl+S is pressed: the tab store of
// this window, which the tabs module installs when it loads, unless a host (the development
// harness) installs a reader of its own; until one is installed no tab is active.
let reader: () => string | null | undefined = () => null;

/** Replaces the reader of the active tab id. */
export function setActiveTabIdReader(next: () => string | null | undefined): void {
  reader = next;
}

/** The active tab id now (null when no tab is active). */
export function readActiveTabId(): string | null | undefined {
  return reader();
}
