import type { CatalogueName, TableCatalog } from '../../../generated/catalogues';

/** One step of a relation chain: read `fk` on the record reached so far, look it up in `store`. */
export interface RelationStep {
  store: string;
  fk: string;
}

/** An entity's catalogue with its default view and the chains its relational columns follow. */
export interface TableConfiguration<N extends CatalogueName = CatalogueName> extends TableCatalog<N> {
  defaultView: { columns: string[] };
  /** Relation path ("siteClient.site") to its chain, in the order the paths were met. */
  relationChains: Record<string, RelationStep[]>;
}
