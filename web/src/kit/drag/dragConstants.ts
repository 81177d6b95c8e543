// The distances, bands and times shared by the pointer drags of the screens.

/** Never starts a drag: controls, links, editable text and anything marked to be left alone. */
export const INTERACTIVE_DRAG_EXCLUSIONS =
  'button, input, select, textarea, a[href], [contenteditable="true"], [data-dnd-ignore]';

/** Between lists and from side-panel cards a drag starts after 3 px; a reorder after 8 px. */
export const LIST_ACTIVATION_DISTANCE = 3;
export const REORDER_ACTIVATION_DISTANCE = 8;
/** How far beyond a tab bar (across its axis) the pointer counts as outside. */
export const OUTSIDE_DISTANCE = 48;
/** Auto-scroll: the band inside a list's edges, and the speed at the very edge (px a frame). */
export const AUTO_SCROLL_EDGE = 28;
export const AUTO_SCROLL_MAX_STEP = 14;
/** How long the click a release would produce is waited for, to swallow it. */
export const CLICK_SUPPRESSION_MS = 120;
/** The floating preview sits this far right of and below the pointer, at most this wide. */
export const PREVIEW_OFFSET = 12;
export const PREVIEW_MAX_WIDTH = 320;

/** The kinds of the cards dragged from the lines' side panel into a line table. */
export const SIDEBAR_DRAG_KINDS = Object.freeze({ ARTICLE: 'sidebar-article', COMMENT: 'sidebar-comment' } as const);
/** The kind of a drag of a table's own row. */
export const ROW_DRAG_KIND = 'row';
