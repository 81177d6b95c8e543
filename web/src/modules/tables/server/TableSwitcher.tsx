// One of several server-scoped tables, chosen in a combobox. A new default id, or the same
// default with a new selection stamp, brings the choice back to the default table.
import { useEffect, useState } from 'react';
import { SmartCombobox } from '../../../kit/search/SmartCombobox';
import type { SwitchTableConfig } from './SwitchTableConfig';
import { SwitchableTable } from './SwitchableTable';

export interface TableSwitcherOption {
  id: string;
  label: string;
  config: SwitchTableConfig;
}

export interface TableSwitcherProps {
  options: readonly TableSwitcherOption[];
  defaultId?: string;
  selectionTs?: number;
  placeholder?: string;
  comboboxWidthClass?: string;
}

export function TableSwitcher({ options, defaultId, selectionTs, placeholder, comboboxWidthClass = 'w-[18rem]' }: TableSwitcherProps) {
  const [chosenId, setChosenId] = useState(() => defaultId ?? options[0]?.id);
  useEffect(() => {
    if (defaultId !== undefined) setChosenId(defaultId);
  }, [defaultId, selectionTs]);
  const chosen = options.find((o) => o.id === chosenId);
  return (
    <div className="flex h-full min-h-0 flex-col gap-2" data-testid="table-switcher">
      <div className={comboboxWidthClass}>
        <SmartCombobox
          inputSize="sm"
          placeholder={placeholder}
          options={options.map((o) => ({ value: o.id, label: o.label }))}
          value={chosenId ?? null}
          allowClear={false}
          onChange={(value) => {
            if (value !== null && value !== undefined) setChosenId(String(value));
          }}
        />
      </div>
      <div className="min-h-0 flex-1">{chosen && <SwitchableTable key={chosen.id} config={chosen.config} scope={undefined} />}</div>
    </div>
  );
}
