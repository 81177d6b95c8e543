import type { AccessLevel } from '../../../kit/form/AccessLevel';

/** The access of one action over a set of rows, with the rows refused and why. */
export interface RowSetAccess {
  level: AccessLevel;
  refused: { rowKey: string; reasonKey?: string }[];
}
