export type { ChildRelation, Lookup, ParentLink, RelationConfig } from '../../core/types/store';
