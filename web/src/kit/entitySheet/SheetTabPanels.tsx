import type { SheetTabDef } from './SheetTabDef';

const LAYOUT_CLASS: Record<NonNullable<SheetTabDef['layout']>, string> = {
  scroll: 'h-full overflow-y-auto pb-3 [scrollbar-gutter:stable]',
  fill: 'h-full overflow-hidden',
  none: '',
};

/**
 * The panels of a sheet's tabs: only the active one is drawn, except `keepMounted` panels,
 * which once visited stay drawn (hidden while inactive) and so keep their scroll and filters.
 */
export function SheetTabPanels({
  tabs,
  activeTab,
  visitedTabs,
  selectTab,
}: {
  tabs: readonly SheetTabDef[];
  activeTab: string | undefined;
  visitedTabs: ReadonlySet<string>;
  selectTab: (id: string) => void;
}) {
  return (
    <>
      {tabs.map((tab) => {
        const active = tab.id === activeTab;
        if (!active && !(tab.keepMounted && visitedTabs.has(tab.id))) return null;
        return (
          <div key={tab.id} className={LAYOUT_CLASS[tab.layout ?? 'none']} hidden={!active} role="tabpanel" aria-label={tab.label} data-sheet-tab-panel={tab.id}>
            {tab.render({ selectTab })}
          </div>
        );
      })}
    </>
  );
}
