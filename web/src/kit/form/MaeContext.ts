/**
 * The page's side of the context lock predicates are evaluated with. The predicates run in
 * the core, which reads the stores and parameters itself; this carries what only the screen
 * knows (where the record is shown) and the parameter reads the screen subscribes to.
 */
export interface MaeContext {
  /** The record is in its store's set of locally created records. */
  isNew: boolean;
  /** The typed value of a company parameter, or undefined. */
  param: (key: string) => unknown;
  /** True only inside the record's own sheet, which loads its child collections. */
  collectionsLoaded: boolean;
  /** The enclosing sheet, when both its endpoint and id are known. */
  root?: { endpoint: string; id: string };
}
