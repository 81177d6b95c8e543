import type { SwitchTab } from './SwitchTab';
import type { SwitchTableConfig } from './SwitchTableConfig';
import { SwitchableTable } from './SwitchableTable';

/** A configured table as a tab of a switch-table group, titled with its label. */
export function buildSwitchTab<Scope>(config: SwitchTableConfig<Scope>, label: string): SwitchTab<Scope> {
  return {
    id: config.id,
    label,
    render: (scope) => <SwitchableTable key={config.id} config={config} scope={scope} sectionTitle={label} />,
  };
}
