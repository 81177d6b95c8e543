import { useEventCallback } from './useEventCallback';
import type { SheetTabDef } from './SheetTabDef';
import { useSheetTabs } from './useSheetTabs';

export interface EntitySheetTabs {
  /** For the banner's tab buttons. */
  bannerTabProps: { tabs: readonly SheetTabDef[]; activeTab: string | undefined; onTabChange: (id: string) => void };
  /** For the panels. */
  panelProps: { tabs: readonly SheetTabDef[]; activeTab: string | undefined; visitedTabs: ReadonlySet<string>; selectTab: (id: string) => void };
}

/**
 * The tabs of an entity sheet: the first active tab is `defaultTab` (else none); a click, or a
 * panel's `selectTab`, activates, marks visited and tells `onTabChange`.
 */
export function useEntitySheetTabs(tabs: readonly SheetTabDef[], defaultTab?: string, onTabChange?: (id: string) => void): EntitySheetTabs {
  const { activeTab, visitedTabs, handleTabClick } = useSheetTabs(defaultTab);
  const onClick = useEventCallback((id: string) => {
    handleTabClick(id);
    onTabChange?.(id);
  });
  return {
    bannerTabProps: { tabs, activeTab, onTabChange: onClick },
    panelProps: { tabs, activeTab, visitedTabs, selectTab: onClick },
  };
}
