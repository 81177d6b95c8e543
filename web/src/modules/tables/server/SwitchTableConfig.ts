import type { ServerTableProps } from './useServerTableData';

/** One server-scoped table of a group: its id (also its tab id), label key, entity and props hook. */
export interface SwitchTableConfig<Scope = unknown> {
  id: string;
  labelKey: string;
  entity: string;
  useTable: (scope: Scope) => ServerTableProps;
}
