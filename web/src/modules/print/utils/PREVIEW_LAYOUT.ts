// The geometry and events of the print preview, in millimetres unless said otherwise.

/** Height items may take on a page before the page footer is taken off. */
export const PAGE_CONTENT_HEIGHT_MM = 260;
export const DEFAULT_BLOCK_HEIGHT_MM = 30;
export const DEFAULT_GROUP_HEADER_HEIGHT_MM = 8;
export const DEFAULT_GROUP_ROW_HEIGHT_MM = 12;
export const PAGE_WIDTH_MM = 210;
export const PAGE_HEIGHT_MM = 297;
/** Between pages, and above and below the stack. */
export const PAGE_GAP_MM = 14;
/** Pages far from the viewport are placeholders from this page count on. */
export const VIRTUALIZE_FROM_PAGES = 7;
/** Rows of real pages kept on each side of the viewport. */
export const VIRTUAL_OVERSCAN_ROWS = 2;
export const PAGE_FOOTER_BLOCK_ID = '__pageFooter';
/** On the preview container: render every page for real until the release. */
export const PREVIEW_RENDER_ALL_EVENT = 'vorlane2-preview-render-all';
export const PREVIEW_RENDER_RELEASE_EVENT = 'vorlane2-preview-render-release';
/** Rows taller than this share of the usable height are split. */
export const SPLIT_THRESHOLD = 0.85;
