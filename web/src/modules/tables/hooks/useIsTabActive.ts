import { useTabsStore } from '../../tabs/state/useTabsStore';
import { useCurrentTabId } from '../../../kit/sheet/useCurrentTabId';

/** True outside the workspace's tabs, or when the enclosing tab is the active one. */
export function useIsTabActive(): boolean {
  const tabId = useCurrentTabId();
  const activeTabId = useTabsStore((state) => state.activeTabId);
  return tabId === null || tabId === activeTabId;
}
