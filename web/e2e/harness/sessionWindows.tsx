// A bare window of the session for end-to-end tests: it claims its role as the page does (a
// rejected one shows the window-limit screen), starts the hubs (main window) or takes a
// snapshot (detached window), and shows the cached clients as table cells, so the tests see
// flashes, edits and tab moves across pages.
import i18next from 'i18next';
import { createRoot } from 'react-dom/client';
import { loadCore } from '../../src/core/loadCore';
import { getStoreByName } from '../../src/data/stores/storeRegistry';
import { useActivityLogStore } from '../../src/modules/activityLog/state/useActivityLogStore';
import { initI18n } from '../../src/kit/texts/i18n';
import { installRealtime } from '../../src/modules/realtime/state/installRealtime';
import { workspaceMounted } from '../../src/utils/afterWorkspacePaint';
import { windowSync } from '../../src/modules/realtime/state/pageRealtime';
import { useAuthStore } from '../../src/modules/session/state/useAuthStore';
import {
  announceDetachedReady,
  claimWindowRole,
  getDetachedIndex,
  listenTabTransfers,
  moveTabToWindow,
  onMoveTab,
} from '../../src/modules/windows/state/currentWindow';
import { pagePlatform } from '../../src/modules/windows/state/pagePlatform';
import type { TabTransfer } from '../../src/modules/windows/utils/TabTransfer';
import { WindowLimitScreen } from '../../src/shell/components/WindowLimitScreen';

const FIELDS = ['Email', 'CommentAboutClient'];
const received: TabTransfer[] = [];

// The detached windows this harness opens are harness pages too.
const openWindow = pagePlatform.openBrowserWindow;
pagePlatform.openBrowserWindow = (url) => openWindow(url.replace(/^\/\?/, `${location.pathname}?`));

function renderLimit(): void {
  createRoot(document.getElementById('root')!).render(<WindowLimitScreen />);
}

/** The client cells, updated in place so that a flash mark stays on its cell. */
function renderClients(): void {
  const clients = getStoreByName('client')!;
  const root = document.getElementById('root')!;
  let table = root.querySelector('table');
  if (!table) {
    table = document.createElement('table');
    root.append(table);
  }
  for (const record of clients.getItems()) {
    const id = String(record.Id);
    let row = table.querySelector<HTMLTableRowElement>(`tr[data-row="${id}"]`);
    if (!row) {
      row = document.createElement('tr');
      row.dataset.row = id;
      for (const field of FIELDS) {
        const cell = document.createElement('td');
        cell.dataset.itemId = id;
        cell.dataset.field = field;
        row.append(cell);
      }
      table.append(row);
    }
    for (const cell of row.querySelectorAll<HTMLTableCellElement>('td')) cell.textContent = String(record[cell.dataset.field!] ?? '');
  }
  for (const row of [...table.querySelectorAll<HTMLTableRowElement>('tr')]) if (!clients.getById(row.dataset.row)) row.remove();
}

async function start(): Promise<void> {
  await initI18n(i18next);
  const role = await claimWindowRole();
  document.body.dataset.role = role;
  if (role === 'rejected') {
    renderLimit();
    return;
  }
  installRealtime();
  // No workspace here: the hubs start after this page's next frame, as after a workspace's.
  workspaceMounted();
  await loadCore();
  if (role === 'main') {
    windowSync.setSnapshotAuthProvider(() => {
      const { user, token, tokenExpires } = useAuthStore.getState();
      return user && token ? { user, token, tokenExpires: tokenExpires ? tokenExpires.toISOString() : null } : null;
    });
    listenTabTransfers((tab) => received.push(tab));
    await useAuthStore.getState().loadStoredAuth();
  } else {
    const params = new URLSearchParams(location.search);
    const first = params.get('tab');
    if (first) received.push({ id: first, title: params.get('title') ?? first });
    onMoveTab((tab) => received.push(tab));
    const snapshot = new Promise<void>((resolve) => {
      windowSync.onStoreSnapshot((s) => {
        if (s.auth) {
          useAuthStore.setState({
            user: s.auth.user as never,
            token: s.auth.token,
            tokenExpires: s.auth.tokenExpires ? new Date(s.auth.tokenExpires) : null,
            isAuthenticated: true,
            isInitializing: false,
            isLoading: false,
            authSocketClient: null,
            modelEventSocket: null,
          });
        }
        windowSync.applyWindowSnapshot(s);
        resolve();
      });
    });
    announceDetachedReady();
    await Promise.race([snapshot, new Promise((resolve) => setTimeout(resolve, 2_000))]);
  }
  getStoreByName('client')!.mirror.subscribe(renderClients);
  renderClients();
  document.body.dataset.auth = useAuthStore.getState().isAuthenticated ? 'signed-in' : 'signed-out';
  useAuthStore.subscribe(() => {
    document.body.dataset.auth = useAuthStore.getState().isAuthenticated ? 'signed-in' : 'signed-out';
    document.body.dataset.ready = String(useAuthStore.getState().isSessionReady);
  });
  document.body.dataset.ready = String(useAuthStore.getState().isSessionReady);
}

const sessionWindows = {
  started: start(),
  received,
  getStoreByName,
  moveTabToWindow,
  getDetachedIndex,
  useAuthStore,
  useActivityLogStore,
};

declare global {
  interface Window {
    sessionWindows: typeof sessionWindows;
  }
}

window.sessionWindows = sessionWindows;
