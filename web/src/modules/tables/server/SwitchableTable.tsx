import type { ReactNode } from 'react';
import { GenericTable } from '../components/GenericTable';
import type { SwitchTableConfig } from './SwitchTableConfig';

export interface SwitchableTableProps<Scope> {
  config: SwitchTableConfig<Scope>;
  scope: Scope;
  sectionTitle?: string;
  sectionIcon?: ReactNode;
}

/** One configured server-scoped table, compact, titled in its banner. */
export function SwitchableTable<Scope>({ config, scope, sectionTitle, sectionIcon }: SwitchableTableProps<Scope>) {
  const props = config.useTable(scope);
  return (
    <div className="h-full min-h-0" data-testid="switchable-table" data-table-id={config.id}>
      <GenericTable {...props} compact sectionTitle={sectionTitle} sectionIcon={sectionIcon} />
    </div>
  );
}
