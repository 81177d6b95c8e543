import type { RelationDependsOn } from '../../../core/types/lines';

export type { RelationDependsOn };

/** Makes a column a relation column: shown by the related record's label, edited with a combobox. */
export interface RelationEditConfig {
  /** The related records' store; absent: the first store of the key's relation chain. */
  targetStore?: string;
  labelField?: string;
  maxPreloadItems?: number;
  searchFieldName?: string;
  queryConditions?: unknown[];
  dependsOn?: RelationDependsOn;
}
