import { useContext } from 'react';
import { TabIdContext } from './TabIdContext';

/** The enclosing workspace tab's id, or null outside the workspace. */
export function useCurrentTabId(): string | null {
  return useContext(TabIdContext);
}
