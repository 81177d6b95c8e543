/** Between the row key and the column key of a cell key. */
export const CELL_KEY_SEPARATOR = '::';
