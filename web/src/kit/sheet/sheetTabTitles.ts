// The titles of the workspace's tabs, as a sheet keeps its own tab's title: the tabs module
// installs its store when it loads; until one is installed there is no tab to title.
export interface SheetTabTitles {
  /** The title of a tab, undefined when no tab has that id. */
  titleOf(tabId: string): string | undefined;
  setTitle(tabId: string, title: string): void;
}

let titles: SheetTabTitles = { titleOf: () => undefined, setTitle: () => undefined };

/** Replaces the tabs whose titles the sheets keep. */
export function setSheetTabTitles(next: SheetTabTitles): void {
  titles = next;
}

/** The tabs whose titles the sheets keep. */
export function sheetTabTitles(): SheetTabTitles {
  return titles;
}
