// The main window once signed in: the core loaded, the pinned home tab guaranteed, F5 turned
// into the "Vider le cache" question, and the workspace with the user menu.
import i18next from 'i18next';
import { useEffect } from 'react';
import { useCoreLoad } from '../../core/useCoreLoad';
import { setCoreLanguage } from '../../modules/i18n/syncCoreLanguage';
import { useTabsStore } from '../../modules/tabs/state/useTabsStore';
import { navigationBoardTitle } from '../../modules/tabs/utils/navigationBoardTitle';
import { NAVIGATION_BOARD_TAB_ID } from '../../modules/tabs/utils/specialPages';
import { resolveTabComponent } from '../../modules/tabs/utils/tabRegistry';
import { confirmClearCache } from '../utils/confirmClearCache';
import { CoreStatus } from './CoreStatus';
import { UserMenu } from './UserMenu';
import { Workspace } from './Workspace';

function ensureNavigationBoard(): void {
  const store = useTabsStore.getState();
  if (store.getTabById(NAVIGATION_BOARD_TAB_ID)) return;
  const resolved = resolveTabComponent(NAVIGATION_BOARD_TAB_ID)!;
  const first = store.tabs.length === 0;
  store.openTab({
    id: NAVIGATION_BOARD_TAB_ID,
    title: navigationBoardTitle(),
    component: resolved.component,
    icon: resolved.icon,
    props: { navigationBoardTabId: NAVIGATION_BOARD_TAB_ID },
    closable: false,
    isPinned: true,
    activate: first,
  });
}

export function MainWorkspace() {
  const core = useCoreLoad();
  const tabs = useTabsStore((s) => s.tabs);
  useEffect(() => {
    if (core.status === 'ready') setCoreLanguage(i18next.language);
  }, [core.status]);
  useEffect(() => {
    if (core.status === 'ready') ensureNavigationBoard();
  }, [core.status, tabs]);
  useEffect(() => {
    const key = (event: KeyboardEvent) => {
      if (event.key !== 'F5') return;
      event.preventDefault();
      void confirmClearCache('messageAll');
    };
    window.addEventListener('keydown', key);
    return () => window.removeEventListener('keydown', key);
  }, []);
  // The tabs need the core; the user menu (sign-out included) is there from the start.
  if (core.status !== 'ready')
    return (
      <div className="flex min-h-0 flex-1 flex-col" data-testid="workspace-starting">
        <div className="flex h-10 shrink-0 items-center border-b border-base-300 bg-base-100 px-2">
          <UserMenu />
        </div>
        <main className="flex flex-1 items-center justify-center bg-base-200 p-6">
          <CoreStatus core={core} />
        </main>
      </div>
    );
  return <Workspace leftActions={<UserMenu />} />;
}
