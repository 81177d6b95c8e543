// The session's connections in the leader window: the two hubs, the session-ready signal and
// the start-up preload. A hub that closes for good ends the session, except while local
// changes are pending: signing out reloads every window and would throw the user's edits
// away, so the windows stay, the loss is shown, the hubs are retried, and the sign-out waits
// until the changes are saved or discarded. A ForceDisconnect of the server always signs out.
// While a hub is away (reconnecting, or lost and retried) the window is offline, and says so.
// The hubs read the session's token at each reconnection, so a session made again after its
// token expired reconnects with the new one.
import type { SessionUser } from '../../session/api/types';
import type { HubClient } from '../../session/state/HubClient';
import type { HubClients, HubClosed, HubOptions, HubToken } from '../hubs/connectHubs';

export const HUB_RETRY_INTERVAL_MS = 30_000;

export interface SessionConnectionsDeps {
  startLeaderElection(callbacks: { onBecomeLeader(): void; onLoseLeadership(): void }): void;
  releaseLeadership(): void;
  connectHubs(params: { token: HubToken; user: SessionUser; onConnectionClosed: HubClosed } & HubOptions): Promise<HubClients>;
  disconnectHubs(auth: HubClient | null, liveData: HubClient | null): Promise<void>;
  connectedAuthHubOf(error: unknown): HubClient | null;
  /** The live-data callbacks besides the close (`onModelChanged`). */
  liveData: HubOptions['liveData'];
  announceSessionReady(): void;
  preloadAllStores(user: SessionUser): Promise<void>;
  session(): { token: string | null; user: SessionUser | null; authSocketClient: HubClient | null; modelEventSocket: HubClient | null };
  setHubs(hubs: { authSocketClient: HubClient | null; modelEventSocket: HubClient | null }): void;
  logout(): Promise<void> | void;
  hasPendingChanges(): boolean;
  /** Calls back after every change of the stores (edits, saves, reverts). */
  onStoresChanged(listener: () => void): () => void;
  /** Reads again what the hubs may have missed. */
  refreshAfterReconnection(): Promise<void>;
  /**
   * Whether the session still holds, asked of the server by a call of its own: a call refused
   * for the session asks the user to sign in again, and holds once that is done. False when
   * the server cannot be reached or the session was given up.
   */
  sessionHolds(): Promise<boolean>;
  setConnectionLost(lost: boolean): void;
  /** Whether a hub of this window is away: reconnecting, or lost and retried. */
  setOffline(offline: boolean): void;
  setTimer(callback: () => void, ms: number): unknown;
  clearTimer(timer: unknown): void;
}

export class SessionConnections {
  private liveHubDelayMs = 0;
  private ending = false;
  private lost = false;
  private retryTimer: unknown = null;
  private stopWatching: (() => void) | null = null;
  private installed = false;
  private readonly away = new Set<'auth' | 'liveData'>();
  private checking = false;
  private offline = false;
  // Each connection attempt's close callbacks count only while its hubs are the current ones.
  private generation = 0;

  constructor(private readonly deps: SessionConnectionsDeps) {}

  /** Joins the leader election with the session's token and user (sign-in or stored session). */
  startSessionConnections(twoFactor: boolean): void {
    this.liveHubDelayMs = twoFactor ? 500 : 0;
    this.ending = false;
    if (this.installed) return;
    this.installed = true;
    this.deps.startLeaderElection({
      onBecomeLeader: () => void this.becomeLeader(),
      onLoseLeadership: () => void this.loseLeadership(),
    });
  }

  /** The session ends on purpose (sign-out, customer switch): hub closes that follow are ours. */
  async releaseLeadership(): Promise<void> {
    this.ending = true;
    this.endLoss();
    this.deps.releaseLeadership();
    await this.dropHubs();
    this.installed = false;
  }

  isConnectionLost(): boolean {
    return this.lost;
  }

  private async becomeLeader(): Promise<void> {
    const { token, user } = this.deps.session();
    if (!token || !user) return;
    if (!(await this.connect(token, user, this.liveHubDelayMs))) return;
    this.deps.announceSessionReady();
    try {
      await this.deps.preloadAllStores(user);
    } catch (error) {
      console.error('[Preload] failed:', error instanceof Error ? error.message : error);
    }
  }

  private async loseLeadership(): Promise<void> {
    this.ending = true;
    this.endLoss();
    this.away.clear();
    this.publishOffline();
    await this.dropHubs();
  }

  private hubAway(hub: 'auth' | 'liveData', away: boolean, generation: number): void {
    if (generation !== this.generation) return;
    if (away) this.away.add(hub);
    else this.away.delete(hub);
    this.publishOffline();
  }

  private publishOffline(): void {
    const offline = this.lost || this.away.size > 0;
    if (offline === this.offline) return;
    this.offline = offline;
    this.deps.setOffline(offline);
  }

  private async connect(token: string, user: SessionUser, initialDelay: number): Promise<boolean> {
    const generation = ++this.generation;
    try {
      const hubs = await this.deps.connectHubs({
        token: () => this.deps.session().token ?? token,
        user,
        initialDelay,
        onConnectionClosed: (error, forced) => {
          if (generation === this.generation) this.hubClosed(error, forced);
        },
        auth: {
          onReconnecting: () => this.hubAway('auth', true, generation),
          onReconnected: () => this.hubAway('auth', false, generation),
        },
        liveData: {
          ...this.deps.liveData,
          onReconnecting: () => this.hubAway('liveData', true, generation),
          onReconnected: () => {
            this.hubAway('liveData', false, generation);
            void this.deps.refreshAfterReconnection();
          },
        },
      });
      if (this.ending) {
        await this.deps.disconnectHubs(hubs.authSocketClient, hubs.modelEventSocket);
        return false;
      }
      this.deps.setHubs({ authSocketClient: hubs.authSocketClient, modelEventSocket: hubs.modelEventSocket });
      this.away.clear();
      this.publishOffline();
      return true;
    } catch (error) {
      const auth = this.deps.connectedAuthHubOf(error);
      if (auth) this.deps.setHubs({ authSocketClient: auth, modelEventSocket: null });
      console.error('[WS Leader] Failed to connect WebSockets:', error instanceof Error ? error.message : error);
      return false;
    }
  }

  private hubClosed(_error: Error | undefined, forced: boolean): void {
    if (this.ending) return;
    if (forced) {
      this.signOut();
      return;
    }
    // A hub whose reconnections were refused because the session expired meanwhile closes as
    // one the network cut: the server says which. Both hubs close; one question is asked.
    if (this.checking || this.lost) return;
    this.checking = true;
    void this.deps.sessionHolds().then(
      (holds) => this.afterFinalClose(holds),
      () => this.afterFinalClose(false),
    );
  }

  private async afterFinalClose(holds: boolean): Promise<void> {
    this.checking = false;
    if (this.ending || this.lost) return;
    if (holds) {
      // The server is there and so is the session (made again if it had been refused): the
      // hubs come back at once with its token.
      const { token, user } = this.deps.session();
      await this.dropHubs();
      if (token && user && (await this.connect(token, user, 0))) {
        this.publishOffline();
        await this.deps.refreshAfterReconnection();
        return;
      }
      if (this.ending || this.lost) return;
    }
    if (!this.deps.hasPendingChanges()) {
      this.signOut();
      return;
    }
    this.loseConnection();
  }

  private signOut(): void {
    this.ending = true;
    this.endLoss();
    void this.deps.logout();
  }

  private loseConnection(): void {
    if (this.lost) return;
    this.lost = true;
    this.deps.setConnectionLost(true);
    this.publishOffline();
    // The other hub is closed too, so that one connection attempt brings both back.
    void this.dropHubs();
    this.stopWatching = this.deps.onStoresChanged(() => this.checkPending());
    this.scheduleRetry();
  }

  private checkPending(): void {
    if (!this.lost || this.ending || this.deps.hasPendingChanges()) return;
    // Saved or discarded: the session ends as it would have without pending changes.
    this.ending = true;
    this.endLoss();
    void this.deps.logout();
  }

  private scheduleRetry(): void {
    this.retryTimer = this.deps.setTimer(() => void this.retry(), HUB_RETRY_INTERVAL_MS);
  }

  private async retry(): Promise<void> {
    this.retryTimer = null;
    if (!this.lost || this.ending) return;
    const { token, user } = this.deps.session();
    if (!token || !user) return;
    if (await this.connect(token, user, 0)) {
      this.endLoss();
      await this.deps.refreshAfterReconnection();
      return;
    }
    // connect() may have kept the authentication hub alone; both are opened together next time.
    await this.dropHubs();
    if (this.lost && !this.ending) this.scheduleRetry();
  }

  private endLoss(): void {
    if (this.retryTimer !== null) this.deps.clearTimer(this.retryTimer);
    this.retryTimer = null;
    this.stopWatching?.();
    this.stopWatching = null;
    if (this.lost) {
      this.lost = false;
      this.deps.setConnectionLost(false);
      this.publishOffline();
    }
  }

  private async dropHubs(): Promise<void> {
    const { authSocketClient, modelEventSocket } = this.deps.session();
    this.deps.setHubs({ authSocketClient: null, modelEventSocket: null });
    // Stopping them fires their close callbacks: those are ours, not a lost connection.
    this.generation++;
    await this.deps.disconnectHubs(authSocketClient, modelEventSocket);
  }
}
