import type { FilterGroup } from '../../../core/coreTypes';

/** What a toolbar action learns of the list: its query's filter tree when it has conditions, else null. */
export interface ToolbarActionContext {
  filterTree: FilterGroup | null;
}
