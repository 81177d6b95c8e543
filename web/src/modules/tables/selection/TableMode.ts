/** A table selects whole rows, or cells of one column (or a dragged rectangle). */
export type TableMode = 'rows' | 'cells';
