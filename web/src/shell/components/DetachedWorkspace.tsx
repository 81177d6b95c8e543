// A detached window: it waits for the main window's snapshot (or two seconds), takes the
// signed-in user from it or from storage, opens the tab it was created for, and gives its
// tabs back to the main window when it closes.
import { useEffect, useRef, useState } from 'react';
import { useCoreLoad } from '../../core/useCoreLoad';
import { startTabRegistry, windowTabRegistry } from '../../modules/tabs/state/windowTabRegistry';
import { announceDetachedReady, onMoveTab } from '../../modules/windows/state/currentWindow';
import { isDesktopApp } from '../../utils/isDesktopApp';
import { useCloseInterception } from '../hooks/useCloseInterception';
import { hydrateAuth, hydrateAuthFromStorage } from '../utils/hydrateAuth';
import { handBackAllTabs, openTransferredTab } from '../utils/openTransferredTab';
import { snapshotLink } from '../../modules/realtime/state/snapshotLink';
import { CoreStatus } from './CoreStatus';
import { Workspace } from './Workspace';

export const DETACHED_SNAPSHOT_WAIT_MS = 2000;

export function DetachedWorkspace({ tabId, title }: { tabId?: string; title?: string }) {
  const core = useCoreLoad();
  const [ready, setReady] = useState(false);
  const started = useRef(false);

  useEffect(() => {
    if (core.status !== 'ready' || started.current) return;
    started.current = true;
    startTabRegistry();
    let becameReady = false;
    const openInitial = () => {
      if (becameReady) return;
      becameReady = true;
      if (tabId) openTransferredTab({ id: tabId, title });
      setReady(true);
    };
    const stopSnapshots = snapshotLink.onStoreSnapshot((snapshot) => {
      if (!becameReady) {
        if (snapshot.auth) hydrateAuth(snapshot.auth);
        else void hydrateAuthFromStorage();
      }
      snapshotLink.applyWindowSnapshot(snapshot);
      openInitial();
    });
    announceDetachedReady();
    const timer = setTimeout(() => {
      if (becameReady) return;
      console.log('DetachedWindow: No snapshot received, becoming ready anyway');
      void hydrateAuthFromStorage().then(openInitial);
    }, DETACHED_SNAPSHOT_WAIT_MS);
    const stopMoves = onMoveTab((tab) => openTransferredTab(tab));
    return () => {
      clearTimeout(timer);
      stopSnapshots();
      stopMoves();
    };
  }, [core.status, tabId, title]);

  useEffect(() => {
    const key = (event: KeyboardEvent) => event.key === 'F5' && event.preventDefault();
    window.addEventListener('keydown', key);
    return () => window.removeEventListener('keydown', key);
  }, []);

  useCloseInterception(async () => {
    handBackAllTabs();
    windowTabRegistry.unregisterAllTabs();
    if (isDesktopApp()) await window.__VORLANE__!.invoke('window|destroy').catch(() => {});
  }, true);

  if (core.status !== 'ready')
    return (
      <main className="flex flex-1 items-center justify-center bg-base-200 p-6">
        <CoreStatus core={core} />
      </main>
    );
  if (!ready) return null;
  return <Workspace />;
}
