/** The two ways of working in a table: whole rows, or cells of one column. */
export type TableMode = 'rows' | 'cells';
