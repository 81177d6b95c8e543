import type { ReactNode } from 'react';
import { TabIdContext } from './TabIdContext';

/**
 * Tells the components of a workspace tab which tab they live in. The workspace wraps each
 * tab's content in one; sheets use it for their save shortcut (only the active tab saves)
 * and for the flush of pending edits before a save.
 */
export function TabIdProvider({ tabId, children }: { tabId: string; children?: ReactNode }) {
  return <TabIdContext.Provider value={tabId}>{children}</TabIdContext.Provider>;
}
