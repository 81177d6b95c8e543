import type { SheetTabDef } from './SheetTabDef';

/**
 * The banner's tab buttons: small, in the primary colour when active; only the active one
 * shows its label, which slides open.
 */
export function SheetTabButtons({ tabs, activeTab, onTabChange }: { tabs: readonly SheetTabDef[]; activeTab: string | undefined; onTabChange: (id: string) => void }) {
  return (
    <div className="flex flex-wrap items-center gap-1" role="tablist">
      {tabs.map((tab) => {
        const active = tab.id === activeTab;
        const Icon = tab.icon;
        return (
          <button
            key={tab.id}
            type="button"
            role="tab"
            aria-selected={active}
            className={`btn btn-sm ${active ? 'btn-primary' : 'btn-ghost'}`}
            title={tab.label}
            data-sheet-tab-button={tab.id}
            onClick={() => onTabChange(tab.id)}
          >
            {Icon && <Icon size={16} />}
            <span
              className="overflow-hidden whitespace-nowrap transition-all duration-200"
              style={{ maxWidth: active ? 240 : 0, opacity: active ? 1 : 0, marginLeft: active ? 4 : 0 }}
            >
              {tab.label}
            </span>
          </button>
        );
      })}
    </div>
  );
}
