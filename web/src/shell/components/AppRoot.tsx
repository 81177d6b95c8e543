// The root view of every window but the print host: the window's role (main, detached or
// rejected), the start sequence of that role, and when the splash goes.
import i18next from 'i18next';
import { type ReactNode, useEffect, useRef, useState } from 'react';
import { notify } from '../../kit/dialogs/notify';
import { useAuthStore } from '../../modules/session/state/useAuthStore';
import { useTabsStore } from '../../modules/tabs/state/useTabsStore';
import { startTabRegistry, windowTabRegistry } from '../../modules/tabs/state/windowTabRegistry';
import { UpdateNotice } from '../../modules/updater/components/UpdateNotice';
import { claimWindowRole, destroyDetachedWindows, listenTabTransfers } from '../../modules/windows/state/currentWindow';
import type { WindowRole } from '../../modules/windows/state/WindowManager';
import { isDesktopApp } from '../../utils/isDesktopApp';
import { lazyPart } from '../../utils/lazyPart';
import { TabLoadError } from '../../modules/tabs/components/TabLoadError';
import { useCloseInterception } from '../hooks/useCloseInterception';
import { hasPendingChanges } from '../../modules/realtime/state/hasPendingChanges';
import { receiveHandedBackTab } from '../utils/openTransferredTab';
import { removeSplash } from '../utils/removeSplash';
import { snapshotLink } from '../../modules/realtime/state/snapshotLink';
import { restoreMainWindowState, saveMainWindowState } from '../utils/windowGeometry';
import { ErrorBoundary } from './ErrorBoundary';
import { TooltipLayer } from './TooltipLayer';
import { WindowLimitScreen } from './WindowLimitScreen';
import { WindowTitleBar } from './WindowTitleBar';

const quietly = (work: Promise<unknown>) => work.catch(() => {});

// The sign-in page and the workspaces are fetched when first shown: a window that opens
// signed in does not carry the sign-in page, and the sign-in page carries neither the
// workspace nor the screens it serves (the board first), which are registered before a
// workspace draws its tabs.
let shellScreens: Promise<void> | undefined;
function registerScreensOnce(): Promise<void> {
  shellScreens ??= import('../utils/registerShellScreens').then(
    ({ registerShellScreens }) => registerShellScreens(),
    (error: unknown) => {
      shellScreens = undefined;
      throw error;
    },
  );
  return shellScreens;
}
async function withScreens<T>(load: Promise<T>): Promise<T> {
  const [part] = await Promise.all([load, registerScreensOnce()]);
  return part;
}
const LoginPage = lazyPart(async () => (await import('../../screens/LoginPage')).LoginPage, { name: 'LoginPage', failed: TabLoadError });
const MainWorkspace = lazyPart(async () => (await withScreens(import('./MainWorkspace'))).MainWorkspace, { name: 'MainWorkspace', failed: TabLoadError });
const DetachedWorkspace = lazyPart(async () => (await withScreens(import('./DetachedWorkspace'))).DetachedWorkspace, {
  name: 'DetachedWorkspace',
  failed: TabLoadError,
});

async function showWindow(role: WindowRole, params: URLSearchParams): Promise<void> {
  if (!isDesktopApp()) return;
  const bridge = window.__VORLANE__!;
  if (role === 'main') await restoreMainWindowState();
  if (role === 'detached' && params.has('maximize')) await quietly(bridge.invoke('window|maximize'));
  await quietly(bridge.invoke('window|show'));
  await quietly(bridge.invoke('window|set_focus'));
}

/**
 * Closing the main window takes every window with it: when changes are pending anywhere the
 * user is asked first, as F5 asks, instead of losing them silently.
 */
async function closeMainWindow(): Promise<void> {
  if (hasPendingChanges()) {
    const t = (key: string) => i18next.t(`tabs:closeApp.${key}`);
    const ok = await notify.confirm(t('message'), { title: t('title'), confirmLabel: t('confirm'), cancelLabel: t('cancel') });
    if (!ok) return;
  }
  await saveMainWindowState();
  await quietly(destroyDetachedWindows());
  await quietly(window.__VORLANE__!.invoke('window|destroy'));
}

function Column({ children }: { children: ReactNode }) {
  return <div className="flex h-screen min-h-0 flex-col overflow-hidden">{children}</div>;
}

function MainRoot({ windowShown }: { windowShown: boolean }) {
  const isInitializing = useAuthStore((s) => s.isInitializing);
  const isLoading = useAuthStore((s) => s.isLoading);
  const isAuthenticated = useAuthStore((s) => s.isAuthenticated);
  const autoLoginStarted = useRef(false);
  const [autoLoginDone, setAutoLoginDone] = useState(false);
  const storedLoaded = useRef(false);

  useEffect(() => {
    if (!windowShown || storedLoaded.current) return;
    storedLoaded.current = true;
    void useAuthStore.getState().loadStoredAuth();
  }, [windowShown]);

  useEffect(() => {
    if (isInitializing || autoLoginStarted.current) return;
    autoLoginStarted.current = true;
    const { rememberMe, savedUsername, savedPassword, isAuthenticated: signedIn } = useAuthStore.getState();
    // One attempt in the page's life, and none over a session that is still valid.
    if (!signedIn && rememberMe && savedUsername && savedPassword)
      void useAuthStore
        .getState()
        .autoLogin()
        .finally(() => setAutoLoginDone(true));
    else setAutoLoginDone(true);
  }, [isInitializing]);

  useEffect(() => {
    startTabRegistry();
    windowTabRegistry.claimTabs(useTabsStore.getState().tabs.map((t) => t.id));
    snapshotLink.setSnapshotAuthProvider(() => {
      const { user, token, tokenExpires } = useAuthStore.getState();
      if (!user || !token) return undefined;
      return { user, token, tokenExpires: tokenExpires ? tokenExpires.toISOString() : null };
    });
    const stop = listenTabTransfers((tab) => receiveHandedBackTab(tab));
    return () => {
      snapshotLink.setSnapshotAuthProvider(null);
      stop();
    };
  }, []);

  useCloseInterception(closeMainWindow);

  useEffect(() => {
    if (!isInitializing && !isLoading && autoLoginDone) removeSplash();
  }, [isInitializing, isLoading, autoLoginDone]);

  return (
    <ErrorBoundary>
      <Column>
        <WindowTitleBar />
        <UpdateNotice />
        <TooltipLayer />
        {isAuthenticated ? <MainWorkspace /> : isInitializing || !autoLoginDone ? null : <LoginPage />}
      </Column>
    </ErrorBoundary>
  );
}

export function AppRoot() {
  const [role, setRole] = useState<WindowRole | null>(null);
  const [windowShown, setWindowShown] = useState(false);
  const params = useRef(new URLSearchParams(window.location.search)).current;

  useEffect(() => {
    let live = true;
    void claimWindowRole().then(async (claimed) => {
      if (!live) return;
      setRole(claimed);
      document.getElementById('splash-titlebar')?.remove();
      if (claimed !== 'main') removeSplash();
      await showWindow(claimed, params).catch(() => {});
      if (live) setWindowShown(true);
    });
    return () => {
      live = false;
    };
  }, [params]);

  if (role === null) return null;
  if (role === 'rejected') return <WindowLimitScreen />;
  if (role === 'detached')
    return (
      <ErrorBoundary>
        <Column>
          <WindowTitleBar />
          <TooltipLayer />
          <DetachedWorkspace tabId={params.get('tab') || undefined} title={params.get('title') || undefined} />
        </Column>
      </ErrorBoundary>
    );
  return <MainRoot windowShown={windowShown} />;
}
