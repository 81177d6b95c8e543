// Moving a tab to another window: the tab leaves this window only once a target was found.
import { moveTabToWindow } from '../../windows/state/currentWindow';
import type { MoveTarget, ScreenPoint } from '../../windows/utils/MoveTarget';
import { useTabsStore } from '../state/useTabsStore';

export async function detachTabToWindow(tabId: string, target: MoveTarget, position: ScreenPoint | null = null): Promise<boolean> {
  const tab = useTabsStore.getState().getTabById(tabId);
  if (!tab) return false;
  return moveTabToWindow(
    { id: tab.id, title: tab.title || tab.id, props: tab.props, closable: tab.closable ?? true },
    target,
    position,
    () => useTabsStore.getState().closeTab(tab.id),
  );
}
