// An entity's relation configuration as the core hands it over: the parents loaded with a
// record and the child collections hanging on it.

export interface ParentLink {
  path: string;
  fkField: string;
  store: string;
  expand: ParentLink[];
}

export interface Lookup {
  fkField: string;
  store: string;
}

export interface ChildRelation {
  name: string;
  store: string;
  fk: string;
  cascadeSave: boolean;
  nestedSave: boolean;
  nav?: string;
  loadAllPages: boolean;
  pageSize: number;
  cascadeDelete: boolean;
  expand: ParentLink[];
  lookups: Lookup[];
  children: ChildRelation[];
}

export interface RelationConfig {
  /** A relation path as text, or a parent link. */
  expand: (string | ParentLink)[];
  children: ChildRelation[];
}
