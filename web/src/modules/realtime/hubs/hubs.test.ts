import { afterEach, describe, expect, it, vi } from 'vitest';
import { setServiceRoots } from '../../../config/serviceRoots';
import { ApiError } from '../../session/api/ApiError';
import { AuthHubClient } from './AuthHubClient';
import { connectedAuthHubOf, connectHubs, disconnectHubs } from './connectHubs';
import type { HubConnectionFactory, HubConnectionLike } from './HubConnectionLike';
import { LiveDataHubClient, MAINTENANCE_EVENTS } from './LiveDataHubClient';
import { redactToken } from './signalRConnection';

class FakeConnection implements HubConnectionLike {
  connectionId: string | null = null;
  readonly handlers = new Map<string, (...args: unknown[]) => void>();
  closeCallbacks: ((error?: Error) => void)[] = [];
  reconnected: ((id?: string) => void)[] = [];
  starts = 0;
  stops = 0;
  constructor(
    readonly url: string,
    readonly token: () => string,
    private readonly failures: { start?: number; stop?: boolean } = {},
  ) {}
  async start() {
    this.starts++;
    if ((this.failures.start ?? 0) >= this.starts) throw new Error('refused');
    this.connectionId = `conn-${this.starts}`;
  }
  async stop() {
    this.stops++;
    if (this.failures.stop) throw new Error('stop failed');
    this.connectionId = null;
    for (const cb of this.closeCallbacks) cb();
  }
  on(event: string, handler: (...args: unknown[]) => void) {
    this.handlers.set(event, handler);
  }
  onreconnecting() {}
  onreconnected(cb: (id?: string) => void) {
    this.reconnected.push(cb);
  }
  onclose(cb: (error?: Error) => void) {
    this.closeCallbacks.push(cb);
  }
  /** The server closes the connection for good. */
  lose() {
    this.connectionId = null;
    for (const cb of this.closeCallbacks) cb(new Error('lost'));
  }
}

function factory(failuresByHub: Record<string, { start?: number; stop?: boolean }> = {}) {
  const made: FakeConnection[] = [];
  const connect: HubConnectionFactory = (url, token) => {
    const hub = url.includes('hubs/auth') ? 'auth' : 'live';
    const c = new FakeConnection(url, token, failuresByHub[hub]);
    made.push(c);
    return c;
  };
  return { connect, made };
}

const user = { id: 'u-1', customerId: 'cust 7' };

afterEach(() => vi.restoreAllMocks());

describe('hub clients', () => {
  setServiceRoots({ businessApiUrl: 'http://biz.test/api/', authApiUrl: 'http://auth.test/' });

  it('connects the authentication hub for the desktop platform, then the live-data hub of the user and customer, with the token', async () => {
    const { connect, made } = factory();
    const log = vi.spyOn(console, 'log').mockImplementation(() => {});
    const hubs = await connectHubs({ token: 'secret-token', user, onConnectionClosed: () => {}, connect, sleep: async () => {} });
    expect(made.map((c) => c.url)).toEqual(['http://auth.test/hubs/auth?platform=0', 'http://biz.test/api/hubs/customerListLiveData?userId=u-1&customerId=cust%207']);
    expect(made.map((c) => c.token())).toEqual(['secret-token', 'secret-token']);
    expect(hubs.modelEventSocket.getConnectionId()).toBe('conn-1');
    expect(log.mock.calls.map((c) => c[0])).toEqual([
      'Connecting WebSockets...',
      'Connexion établie avec le serveur SignalR',
      "Connexion établie avec le serveur d'event SignalR client",
      'Authentication successful',
    ]);
    // The token itself is never written.
    expect(JSON.stringify(log.mock.calls)).not.toContain('secret-token');
  });

  it.each([
    { failures: 0, waits: [], connected: true },
    { failures: 1, waits: [500], connected: true },
    { failures: 2, waits: [500, 1000], connected: true },
    { failures: 3, waits: [500, 1000], connected: false },
  ])('tries the live-data hub three times: $failures failures wait $waits', async ({ failures, waits, connected }) => {
    vi.spyOn(console, 'log').mockImplementation(() => {});
    const { connect } = factory({ live: { start: failures } });
    const slept: number[] = [];
    const attempt = connectHubs({ token: 't', user, onConnectionClosed: () => {}, connect, sleep: async (ms) => void slept.push(ms) });
    if (connected) {
      await expect(attempt).resolves.toBeDefined();
    } else {
      const error = await attempt.catch((e: unknown) => e);
      expect(error).toBeInstanceOf(ApiError);
      expect(error).toMatchObject({ errorCode: 'LIB_ERR_SIGNALR_CONNECTION_ERROR', details: 'Impossible de se connecter au serveur SignalR' });
      // The authentication hub stays connected and comes with the failure.
      expect(connectedAuthHubOf(error)?.getConnectionId()).toBe('conn-1');
    }
    expect(slept).toEqual(waits);
  });

  it('waits the initial delay first and refuses a user without customer', async () => {
    vi.spyOn(console, 'log').mockImplementation(() => {});
    const { connect } = factory();
    const slept: number[] = [];
    await connectHubs({ token: 't', user, onConnectionClosed: () => {}, connect, initialDelay: 500, sleep: async (ms) => void slept.push(ms) });
    expect(slept).toEqual([500]);
    await expect(
      connectHubs({ token: 't', user: { id: 'u', customerId: '' }, onConnectionClosed: () => {}, connect, sleep: async () => {} }),
    ).rejects.toThrow('CustomerId is required for Model Event WebSocket connection');
  });

  it('closes: a lost live-data hub is told, a stop of ours is not, ForceDisconnect is told as forced', async () => {
    vi.spyOn(console, 'log').mockImplementation(() => {});
    const { connect, made } = factory();
    const closes: [string, boolean][] = [];
    const hubs = await connectHubs({
      token: 't',
      user,
      onConnectionClosed: (error, forced) => closes.push([error?.message ?? 'stopped', forced]),
      connect,
      sleep: async () => {},
    });
    const [auth, live] = made as [FakeConnection, FakeConnection];
    live.lose();
    await hubs.modelEventSocket.disconnect();
    auth.handlers.get('ForceDisconnect')!();
    await Promise.resolve();
    expect(closes).toEqual([
      ['lost', false],
      ['stopped', true],
    ]);
  });

  it('passes model changes on and logs the maintenance events', async () => {
    const log = vi.spyOn(console, 'log').mockImplementation(() => {});
    const { connect, made } = factory();
    const changes: unknown[] = [];
    await connectHubs({ token: 't', user, onConnectionClosed: () => {}, connect, sleep: async () => {}, liveData: { onModelChanged: (e) => changes.push(e) } });
    const live = made[1]!;
    live.handlers.get('ModelChanged')!({ modelType: 'Client' });
    expect(changes).toEqual([{ modelType: 'Client' }]);
    log.mockClear();
    for (const name of MAINTENANCE_EVENTS) live.handlers.get(name)!(42);
    expect(log.mock.calls).toEqual(MAINTENANCE_EVENTS.map((name) => [`${name} event received: `, 42]));
  });

  it('a failed stop raises the hub error with the failure message; disconnectHubs logs it and still stops the other', async () => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
    const { connect, made } = factory({ auth: { stop: true } });
    const auth = new AuthHubClient('http://auth.test/hubs/auth', 't', 0, {}, connect);
    await expect(auth.disconnectFromAuthServer()).rejects.toMatchObject({ errorCode: 'LIB_ERR_SIGNALR_CONNECTION_ERROR', details: 'stop failed' });
    const live = new LiveDataHubClient('http://biz.test/hub', 'u', 'c', 't', {}, connect);
    await disconnectHubs(auth, live);
    expect(errors.mock.calls[0]).toEqual(['Error closing Auth WebSocket:', 'stop failed']);
    expect(made[1]!.stops).toBe(1);
  });

  it.each([
    ['WebSocket connected to ws://h/hubs/auth?platform=0&access_token=abc.def-ghi', 'WebSocket connected to ws://h/hubs/auth?platform=0&access_token=***'],
    ["url 'ws://h/x?access_token=tok123' failed", "url 'ws://h/x?access_token=***' failed"],
    ['nothing secret here', 'nothing secret here'],
  ])('masks the token in the hub client log lines: %s', (line, masked) => {
    expect(redactToken(line)).toBe(masked);
  });
});
