/** The width in pixels of a column that gives none. */
export const DEFAULT_COLUMN_WIDTH = 128;
