/** The chosen record must belong to the row's parent (see relationWriteAccepted). */
export interface RelationDependsOn {
  parentField: string;
  targetField: string;
  requireParent?: boolean;
  includeUnassigned?: boolean;
}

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
