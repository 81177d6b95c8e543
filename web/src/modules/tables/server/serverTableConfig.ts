import type { FilterNode } from '../../../core/coreTypes';
import type { FilterSpec } from '../filters/FilterSpec';
import type { ListCatalog } from '../../lists/utils/ListCatalog';
import type { SwitchTableConfig } from './SwitchTableConfig';
import { useServerTableData } from './useServerTableData';

export interface ServerTableDefinition<Scope> {
  id: string;
  labelKey: string;
  entity: string;
  /** Written once (module level): the table reloads its configuration when it changes. */
  table: ListCatalog;
  /** The scope's conditions; nothing gives a table with no row. */
  buildScope: (scope: Scope) => FilterNode[] | undefined;
  filterSpecs: FilterSpec[];
}

/** A server-scoped table of a group, its props computed for a scope value. */
export function serverTableConfig<Scope>(definition: ServerTableDefinition<Scope>): SwitchTableConfig<Scope> {
  const { id, labelKey, entity, table, buildScope, filterSpecs } = definition;
  return {
    id,
    labelKey,
    entity,
    useTable: (scope: Scope) => useServerTableData(entity, table, buildScope(scope), filterSpecs),
  };
}
