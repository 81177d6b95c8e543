// Several server-scoped tables under a tab strip, one mounted at a time, sharing one page
// cache: coming back to a tab shows its pages again without asking the server.
import { useState } from 'react';
import type { SwitchTab } from './SwitchTab';
import { TableDataProvider } from './TableDataProvider';

export interface SwitchTableTabsProps<Scope> {
  tabs: readonly SwitchTab<Scope>[];
  scope: Scope;
  defaultTabId?: string;
}

export function SwitchTableTabs<Scope>({ tabs, scope, defaultTabId }: SwitchTableTabsProps<Scope>) {
  // A later change of the default does not move the selection.
  const [selectedId, setSelectedId] = useState(() => defaultTabId ?? tabs[0]?.id);
  const shown = tabs.find((t) => t.id === selectedId) ?? tabs[0];
  if (!shown) return null;
  return (
    <TableDataProvider>
      <div className="flex h-full min-h-0 flex-col gap-2" data-testid="switch-table-tabs">
        <div role="tablist" className="tabs tabs-box tabs-sm self-start">
          {tabs.map((tab) => (
            <button
              key={tab.id}
              type="button"
              role="tab"
              title={tab.label}
              data-tab-id={tab.id}
              aria-selected={tab.id === shown.id}
              className={`tab ${tab.id === shown.id ? 'tab-active' : ''}`}
              onClick={() => setSelectedId(tab.id)}
            >
              {tab.label}
            </button>
          ))}
        </div>
        <div className="min-h-0 flex-1" key={shown.id}>
          {shown.render(scope)}
        </div>
      </div>
    </TableDataProvider>
  );
}
