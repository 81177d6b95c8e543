import { afterEach, describe, expect, it, vi } from 'vitest';
import type { SessionUser } from '../../session/api/types';
import type { HubClient } from '../../session/state/HubClient';
import type { HubClosed } from '../hubs/connectHubs';
import { HUB_RETRY_INTERVAL_MS, SessionConnections, type SessionConnectionsDeps } from './SessionConnections';

const user = { id: 'u-1', customerId: 'c-1', username: 'u', email: '', role: 'Admin', customerName: 'C', lastLogin: null } as unknown as SessionUser;

function harness(options: { failConnect?: number; sessionHolds?: () => Promise<boolean> } = {}) {
  const log: string[] = [];
  let pending = false;
  let storesListener: (() => void) | null = null;
  let failures = options.failConnect ?? 0;
  const closers: HubClosed[] = [];
  const offline: boolean[] = [];
  const connected: Parameters<SessionConnectionsDeps['connectHubs']>[0][] = [];
  const hubs: { authSocketClient: HubClient | null; modelEventSocket: HubClient | null } = { authSocketClient: null, modelEventSocket: null };
  let leader: { onBecomeLeader(): void; onLoseLeadership(): void } | null = null;
  const hub = (name: string): HubClient => ({ disconnect: () => void log.push(`stop ${name}`) });
  const deps: SessionConnectionsDeps = {
    startLeaderElection: (callbacks) => {
      leader = callbacks;
      log.push('election');
    },
    releaseLeadership: () => {
      log.push('release');
      leader?.onLoseLeadership();
    },
    connectHubs: async (params) => {
      log.push(`connect delay=${params.initialDelay ?? 0}`);
      closers.push(params.onConnectionClosed);
      connected.push(params);
      if (failures > 0) {
        failures--;
        throw new Error('refused');
      }
      return { authSocketClient: hub('auth') as never, modelEventSocket: hub('live') as never };
    },
    disconnectHubs: async (a, l) => {
      await a?.disconnect();
      await l?.disconnect();
    },
    connectedAuthHubOf: () => null,
    liveData: {},
    announceSessionReady: () => void log.push('ready'),
    preloadAllStores: async () => void log.push('preload'),
    session: () => ({ token: 'tok', user, ...hubs }),
    setHubs: (next) => Object.assign(hubs, next),
    logout: () => void log.push('logout'),
    hasPendingChanges: () => pending,
    onStoresChanged: (listener) => {
      storesListener = listener;
      return () => {
        storesListener = null;
      };
    },
    refreshAfterReconnection: async () => void log.push('refresh'),
    sessionHolds: options.sessionHolds ?? (async () => false),
    setConnectionLost: (lost) => void log.push(lost ? 'lost' : 'back'),
    setOffline: (away) => void offline.push(away),
    setTimer: (cb, ms) => setTimeout(cb, ms),
    clearTimer: (t) => clearTimeout(t as ReturnType<typeof setTimeout>),
  };
  const connections = new SessionConnections(deps);
  return {
    connections,
    log,
    hubs,
    /** Each change of the offline state, in order. */
    offline,
    /** The parameters of each connection attempt (its callbacks). */
    connected,
    lead: async () => {
      leader!.onBecomeLeader();
      await vi.advanceTimersByTimeAsync(0);
    },
    /** The latest hubs close for good. */
    close: (forced = false) => closers.at(-1)!(new Error('closed'), forced),
    closeOf: (attempt: number) => closers[attempt]!(new Error('closed'), false),
    failNext: (count: number) => {
      failures = count;
    },
    setPending: (value: boolean) => {
      pending = value;
      storesListener?.();
    },
  };
}

afterEach(() => vi.useRealTimers());

describe('session connections in the leader window', () => {
  it.each([
    { twoFactor: false, delay: 0 },
    { twoFactor: true, delay: 500 },
  ])('connects the hubs when elected (two-factor: $twoFactor), then announces readiness, then preloads', async ({ twoFactor, delay }) => {
    vi.useFakeTimers();
    const h = harness();
    h.connections.startSessionConnections(twoFactor);
    await h.lead();
    expect(h.log).toEqual(['election', `connect delay=${delay}`, 'ready', 'preload']);
    expect(h.hubs.modelEventSocket).not.toBeNull();
  });

  it('stays signed in without hubs, readiness or preload when the hubs cannot connect', async () => {
    vi.useFakeTimers();
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const h = harness({ failConnect: 1 });
    h.connections.startSessionConnections(false);
    await h.lead();
    expect(h.log).toEqual(['election', 'connect delay=0']);
    expect(error.mock.calls[0]).toEqual(['[WS Leader] Failed to connect WebSockets:', 'refused']);
    error.mockRestore();
  });

  it.each([
    { name: 'without pending changes a final close signs out', pending: false, forced: false, expected: ['logout'] },
    { name: 'a ForceDisconnect signs out even with pending changes', pending: true, forced: true, expected: ['logout'] },
    { name: 'with pending changes a final close keeps the session and shows the loss', pending: true, forced: false, expected: ['lost', 'stop auth', 'stop live'] },
  ])('$name', async ({ pending, forced, expected }) => {
    vi.useFakeTimers();
    const h = harness();
    h.connections.startSessionConnections(false);
    await h.lead();
    h.log.length = 0;
    h.setPending(pending);
    h.close(forced);
    await vi.advanceTimersByTimeAsync(0);
    expect(h.log).toEqual(expected);
  });

  it('retries every 30 seconds while changes are pending, and after reconnecting refreshes what it missed', async () => {
    vi.useFakeTimers();
    const h = harness();
    h.connections.startSessionConnections(false);
    await h.lead();
    h.setPending(true);
    h.close();
    await vi.advanceTimersByTimeAsync(0);
    expect(h.connections.isConnectionLost()).toBe(true);
    h.log.length = 0;
    vi.spyOn(console, 'error').mockImplementation(() => {});
    // The first retry fails, the second succeeds.
    h.failNext(1);
    await vi.advanceTimersByTimeAsync(HUB_RETRY_INTERVAL_MS - 1);
    expect(h.log).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(h.log).toEqual(['connect delay=0']);
    await vi.advanceTimersByTimeAsync(HUB_RETRY_INTERVAL_MS);
    expect(h.log).toEqual(['connect delay=0', 'connect delay=0', 'back', 'refresh']);
    vi.mocked(console.error).mockRestore();
    expect(h.connections.isConnectionLost()).toBe(false);
    // Back to normal: saving the changes now signs nobody out.
    h.setPending(false);
    expect(h.log).not.toContain('logout');
  });

  it('signs out once the pending changes are saved or discarded while the connection is still lost', async () => {
    vi.useFakeTimers();
    const h = harness();
    h.connections.startSessionConnections(false);
    await h.lead();
    h.setPending(true);
    h.close();
    await vi.advanceTimersByTimeAsync(0);
    h.log.length = 0;
    h.setPending(false);
    await vi.advanceTimersByTimeAsync(HUB_RETRY_INTERVAL_MS * 2);
    expect(h.log).toEqual(['back', 'logout']);
  });

  it('ignores the closes of hubs it stopped itself and those of an older connection', async () => {
    vi.useFakeTimers();
    const h = harness();
    h.connections.startSessionConnections(false);
    await h.lead();
    h.setPending(true);
    h.close();
    await vi.advanceTimersByTimeAsync(HUB_RETRY_INTERVAL_MS);
    h.log.length = 0;
    h.closeOf(0);
    await h.connections.releaseLeadership();
    h.close();
    await vi.advanceTimersByTimeAsync(0);
    expect(h.log).toEqual(['release', 'stop auth', 'stop live']);
  });

  it('is offline while a hub reconnects or the connection is lost, and back online once both hubs are there', async () => {
    vi.useFakeTimers();
    const h = harness();
    h.connections.startSessionConnections(false);
    await h.lead();
    const first = h.connected[0]!;
    first.auth!.onReconnecting!();
    first.liveData!.onReconnecting!();
    first.auth!.onReconnected!();
    expect(h.offline).toEqual([true]);
    first.liveData!.onReconnected!();
    expect(h.offline).toEqual([true, false]);
    expect(h.log.at(-1)).toBe('refresh');
    // A final close with changes pending: offline until a retry brings the hubs back.
    h.setPending(true);
    first.liveData!.onReconnecting!();
    h.close();
    await vi.advanceTimersByTimeAsync(0);
    expect(h.offline).toEqual([true, false, true]);
    await vi.advanceTimersByTimeAsync(HUB_RETRY_INTERVAL_MS);
    expect(h.offline).toEqual([true, false, true, false]);
    // The hubs of an older attempt no longer count.
    first.auth!.onReconnecting!();
    expect(h.offline).toEqual([true, false, true, false]);
  });


  it('a final close while the session holds (made again if refused) brings the hubs back at once instead of signing out', async () => {
    vi.useFakeTimers();
    let answer: (holds: boolean) => void = () => {};
    const h = harness({ sessionHolds: () => new Promise((resolve) => (answer = resolve)) });
    h.connections.startSessionConnections(false);
    await h.lead();
    h.log.length = 0;
    // Both hubs close: the server is asked once, and nothing happens until it answers.
    h.close();
    h.close();
    await vi.advanceTimersByTimeAsync(0);
    expect(h.log).toEqual([]);
    answer(true);
    await vi.advanceTimersByTimeAsync(0);
    expect(h.log).toEqual(['stop auth', 'stop live', 'connect delay=0', 'refresh']);
    expect(h.log).not.toContain('logout');
    expect(h.connections.isConnectionLost()).toBe(false);
  });
});

