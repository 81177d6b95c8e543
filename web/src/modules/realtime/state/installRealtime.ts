// Wires the session to the window machinery at page start: the hubs under the leader
// election, the detached windows, the window sync channel and the session-ready flag.
import { loadCore } from '../../../core/loadCore';
import { registerSessionLifecycle } from '../../session/sessionLifecycle';
import { useAuthStore } from '../../session/state/useAuthStore';
import { destroyDetachedWindows } from '../../windows/state/currentWindow';
import { sessionConnections, sessionReady, startSessionConnections, windowSync } from './pageRealtime';

let installed = false;

export function installRealtime(): void {
  if (installed) return;
  installed = true;
  registerSessionLifecycle({
    startConnections: (liveHubDelayMs) => startSessionConnections(liveHubDelayMs > 0),
    releaseLeadership: () => sessionConnections.releaseLeadership(),
    destroyDetachedWindows: () => destroyDetachedWindows(),
  });
  // The channel applies what it hears to the core's stores: it listens once the core is there.
  loadCore().then(
    () => windowSync.startWindowSync(),
    () => undefined,
  );
  sessionReady.onSessionReady(() => useAuthStore.setState({ isSessionReady: true }));
}
