/** The edit under way in a table's cell-edit bar. */
export interface CellEditState {
  /** The column being edited, or null. */
  currentColumn: string | null;
  /** Text for text and numeric columns, the raw value for boolean, date and relation columns. */
  barValue: unknown;
  editing: boolean;
  /** The user changed the bar of a column that does not commit instantly. */
  userEdited: boolean;
}
