// Where a field's links go: Shift+double-click opens the chosen record's sheet, Ctrl+double-
// click its entity's list. The tabs module installs the workspace's navigation when it loads;
// until one is installed a link does nothing.
export interface RecordLinks {
  openSheet(entity: string, id: string): void | Promise<void>;
  openList(entity: string): void;
}

let links: RecordLinks = { openSheet: () => undefined, openList: () => undefined };

/** Replaces where the fields' links go. */
export function setRecordLinks(next: RecordLinks): void {
  links = next;
}

/** Where the fields' links go now. */
export function recordLinks(): RecordLinks {
  return links;
}
