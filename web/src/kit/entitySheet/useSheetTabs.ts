import { useCallback, useState } from 'react';

export interface SheetTabsState {
  activeTab: string | undefined;
  /** The tabs shown at least once. */
  visitedTabs: ReadonlySet<string>;
  /** Activates the tab and marks it visited. */
  handleTabClick: (id: string) => void;
  setActiveTab: (id: string | undefined) => void;
}

/** The active tab of a sheet and the tabs visited so far. */
export function useSheetTabs(initialTab?: string): SheetTabsState {
  const [activeTab, setActive] = useState<string | undefined>(initialTab);
  const [visitedTabs, setVisited] = useState<ReadonlySet<string>>(() => new Set(initialTab ? [initialTab] : []));
  const visit = useCallback((id: string) => setVisited((current) => (current.has(id) ? current : new Set([...current, id]))), []);
  const handleTabClick = useCallback(
    (id: string) => {
      setActive(id);
      visit(id);
    },
    [visit],
  );
  const setActiveTab = useCallback(
    (id: string | undefined) => {
      setActive(id);
      if (id) visit(id);
    },
    [visit],
  );
  return { activeTab, visitedTabs, handleTabClick, setActiveTab };
}
