import type { AccessResult } from './AccessResult';

/** What an entity sheet tells the fields inside it: which record it shows and its access. */
export interface SheetContextValue {
  endpoint: string;
  entityId: string;
  /** ReadOnly when the record's "update" action is locked or it is marked for deletion. */
  access: AccessResult;
}
