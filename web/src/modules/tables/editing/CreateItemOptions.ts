/** Options of a row added from a table. */
export interface CreateItemOptions {
  /** False when several rows are added at once: no sheet opens for each. */
  openSheet?: boolean;
}
