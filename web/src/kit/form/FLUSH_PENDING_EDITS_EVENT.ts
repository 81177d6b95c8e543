/** The document event a save sends first so that edits in progress are committed; detail {tabId}. */
export const FLUSH_PENDING_EDITS_EVENT = 'vorlane:flush-pending-edits';
