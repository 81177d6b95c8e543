// This page's leader election, session-ready signal, window sync channel and session
// connections, over the real browser, hubs and core stores.
import i18next from 'i18next';
import { loadCore } from '../../../core/loadCore';
import { mirrorOf } from '../../../data/stores/mirrorOf';
import { getAllStoreNames } from '../../../data/stores/storeRegistry';
import { preloadAllStores } from '../../../data/preload/preloadAllStores';
import { performRequest } from '../../../data/transport/performRequest';
import { activityLog } from '../../activityLog/state/activityLog';
import { useAuthStore } from '../../session/state/useAuthStore';
import { applyAppearance, readAppearance, saveAppearance } from '../../theme/utils/appearance';
import '../../users/state/seedCurrentUser';
import { getDetachedIndex, isMainWindow } from '../../windows/state/currentWindow';
import { pagePlatform } from '../../windows/state/pagePlatform';
import { connectedAuthHubOf, connectHubs, disconnectHubs } from '../hubs/connectHubs';
import { LeaderElection } from '../leader/LeaderElection';
import { applyModelChanged } from '../sync/applyModelChanged';
import { coreWindowStores } from '../sync/coreWindowStores';
import { refreshCachedRecords } from '../sync/refreshCachedRecords';
import { SessionReady } from '../sync/SessionReady';
import { WindowSync } from '../sync/WindowSync';
import { hasPendingChanges } from './hasPendingChanges';
import { SessionConnections } from './SessionConnections';
import { useConnectionStatus } from './useConnectionStatus';

export const leaderElection = new LeaderElection(pagePlatform);
export const sessionReady = new SessionReady(pagePlatform);

export const windowSync = new WindowSync({
  platform: pagePlatform,
  stores: coreWindowStores,
  log: activityLog,
  slot: getDetachedIndex,
  isMainWindow,
  changeLanguage: (language) => void i18next.changeLanguage(language),
  appearance: {
    readAppearance,
    saveAppearance: (a) => saveAppearance({ radius: a.radius === 'square' ? 'square' : 'rounded', font: a.font }),
    applyAppearance: (a) => applyAppearance({ radius: a.radius === 'square' ? 'square' : 'rounded', font: a.font }),
  },
  document: typeof document === 'undefined' ? null : document,
  // The theme and language modules follow the other windows' choices themselves.
  followChoices: false,
});

export const sessionConnections = new SessionConnections({
  startLeaderElection: (callbacks) => leaderElection.startLeaderElection(callbacks),
  releaseLeadership: () => leaderElection.releaseLeadership(),
  // Hub events are applied by the core: it must be loaded before the first one arrives.
  connectHubs: async (params) => {
    await loadCore();
    return connectHubs(params);
  },
  disconnectHubs,
  connectedAuthHubOf,
  liveData: { onModelChanged: applyModelChanged },
  announceSessionReady: () => sessionReady.announceSessionReady(),
  preloadAllStores,
  session: () => useAuthStore.getState(),
  setHubs: (hubs) => useAuthStore.setState(hubs),
  logout: () => useAuthStore.getState().logout(),
  hasPendingChanges,
  onStoresChanged(listener) {
    const removers = getAllStoreNames().map((name) => mirrorOf(name).subscribe(listener));
    return () => removers.forEach((remove) => remove());
  },
  async sessionHolds() {
    const { user } = useAuthStore.getState();
    if (!user) return false;
    // A refusal for the session opens the sign-in over the workspace; this call waits for it.
    const answer = await performRequest(
      { method: 'GET', url: '', resource: `user/informations/${encodeURIComponent(user.id)}`, headers: {}, bearer: true },
      'GET user',
    );
    return 'status' in answer && answer.status >= 200 && answer.status < 300;
  },
  refreshAfterReconnection: () =>
    refreshCachedRecords((entity, action, items, deletedIds) => windowSync.postStoreSync(entity, action, items, deletedIds)),
  setConnectionLost: (lost) => useConnectionStatus.setState({ lost }),
  setOffline: (offline) => useConnectionStatus.setState({ offline }),
  setTimer: (callback, ms) => setTimeout(callback, ms),
  clearTimer: (timer) => clearTimeout(timer as ReturnType<typeof setTimeout>),
});

/** Joins the leader election for the signed-in session; the live-data hub waits 500 ms after a two-factor sign-in. */
export function startSessionConnections(twoFactor: boolean): void {
  sessionConnections.startSessionConnections(twoFactor);
}
