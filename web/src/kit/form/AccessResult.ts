import type { AccessLevel } from './AccessLevel';

/** The access of one field or action: its level, the reason key that decided it and the lock that did. */
export interface AccessResult {
  level: AccessLevel;
  /** A key of the "access" text namespace ("locks.quotation.…", "NOT_LOADED_HERE"). */
  reasonKey?: string;
  lockId?: string;
}
