// Wires the session to the window machinery at page start: the hubs under the leader
// election, the detached windows, the window sync channel with its snapshots, the
// session-ready flag, the notice of a lost connection, and the sign-in asked again when the
// server refuses the session.
import { loadCore } from '../../../core/loadCore';
import { mountDetachedRoot } from '../../../kit/dialogs/mountDetachedRoot';
import { afterWorkspacePaint } from '../../../utils/afterWorkspacePaint';
import { registerSnapshotLink } from './snapshotLink';
import { registerSessionLifecycle } from '../../session/sessionLifecycle';
import { installSessionRecovery } from '../../session/state/installSessionRecovery';
import { useAuthStore } from '../../session/state/useAuthStore';
import { destroyDetachedWindows } from '../../windows/state/currentWindow';
import { ConnectionLostBanner } from '../components/ConnectionLostBanner';
import type { WindowSnapshot } from '../sync/WindowSync';
import { sessionConnections, sessionReady, startSessionConnections, windowSync } from './pageRealtime';
import { useConnectionStatus } from './useConnectionStatus';

let installed = false;

export function installRealtime(): void {
  if (installed) return;
  installed = true;
  installSessionRecovery();
  registerSessionLifecycle({
    // The hubs (and the client library fetched for them) wait until the workspace has drawn:
    // nothing on its first frame needs them, and the board's tiles wait for the session
    // they make ready.
    startConnections: (liveHubDelayMs) => afterWorkspacePaint(() => startSessionConnections(liveHubDelayMs > 0)),
    releaseLeadership: () => sessionConnections.releaseLeadership(),
    destroyDetachedWindows: () => destroyDetachedWindows(),
  });
  registerSnapshotLink({
    setSnapshotAuthProvider: (provider) => windowSync.setSnapshotAuthProvider(provider ? () => provider() ?? null : null),
    onStoreSnapshot: (handler) => windowSync.onStoreSnapshot((snapshot) => handler({ ...snapshot })),
    applyWindowSnapshot: (snapshot) => windowSync.applyWindowSnapshot(snapshot as unknown as WindowSnapshot),
  });
  // The channel applies what it hears to the core's stores: it listens once the core is there.
  loadCore().then(
    () => windowSync.startWindowSync(),
    () => undefined,
  );
  sessionReady.onSessionReady(() => useAuthStore.setState({ isSessionReady: true }));
  // The notice has a root of its own, mounted the first time the connection is lost.
  let mounted = false;
  useConnectionStatus.subscribe(() => {
    if (mounted || !useConnectionStatus.getState().lost || typeof document === 'undefined') return;
    mounted = true;
    mountDetachedRoot(() => <ConnectionLostBanner />);
  });
}
