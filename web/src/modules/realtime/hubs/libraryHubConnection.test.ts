import { HttpClient, type HttpRequest, HttpResponse } from '@microsoft/signalr';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { libraryHubConnection } from './libraryHubConnection';

const RS = '\x1e';

class FakeSocket {
  static made: FakeSocket[] = [];
  static readonly OPEN = 1;
  readyState = 0;
  binaryType = 'blob';
  sent: string[] = [];
  closedWith: number | undefined | null = null;
  onopen: ((event: unknown) => void) | null = null;
  onmessage: ((event: { data: unknown }) => void) | null = null;
  onclose: ((event: { code: number; reason: string; wasClean: boolean }) => void) | null = null;
  onerror: ((event: unknown) => void) | null = null;
  /** Outside a browser the library sends the token as a header rather than in the address. */
  readonly authorization: string | undefined;
  constructor(
    readonly url: string,
    _protocols?: unknown,
    options?: { headers?: Record<string, string> },
  ) {
    this.authorization = options?.headers?.Authorization;
    FakeSocket.made.push(this);
  }
  send(data: string) {
    this.sent.push(data);
  }
  close(code?: number) {
    if (this.closedWith !== null) return;
    this.closedWith = code;
    this.readyState = 3;
    queueMicrotask(() => this.onclose?.({ code: code ?? 1005, reason: '', wasClean: true }));
  }
  /** The server side. */
  open() {
    this.readyState = 1;
    this.onopen?.({});
  }
  push(...records: unknown[]) {
    this.onmessage?.({ data: records.map((r) => JSON.stringify(r) + RS).join('') });
  }
  drop() {
    this.readyState = 3;
    this.onclose?.({ code: 1006, reason: '', wasClean: false });
  }
  messages() {
    return this.sent.flatMap((s) => s.split(RS).filter(Boolean)).map((s) => JSON.parse(s) as Record<string, unknown>);
  }
}

let negotiations: HttpRequest[];
let answers: (Record<string, unknown> | number)[];
let id: number;

/** The server's HTTP side: negotiations answered in turn, a new connection by default. */
class FakeHttp extends HttpClient {
  send(request: HttpRequest): Promise<HttpResponse> {
    negotiations.push(request);
    const next = answers.shift() ?? {
      negotiateVersion: 1,
      connectionId: `c${++id}`,
      connectionToken: `t${id}`,
      availableTransports: [{ transport: 'WebSockets', transferFormats: ['Text', 'Binary'] }],
    };
    if (typeof next === 'number') return Promise.resolve(new HttpResponse(next, 'refused', 'refused'));
    return Promise.resolve(new HttpResponse(200, 'OK', JSON.stringify(next)));
  }
}

function connection(delays: number[] = [0, 2000], url = 'http://h.test/hubs/auth?platform=0') {
  const warn = vi.fn();
  const c = libraryHubConnection(url, {
    accessToken: () => 'tok',
    reconnectDelaysMs: delays,
    httpClient: new FakeHttp(),
    WebSocket: FakeSocket,
    warn,
  });
  const events: string[] = [];
  c.onclose((e) => events.push(`close:${e?.message ?? ''}`));
  c.onreconnecting((e) => events.push(`reconnecting:${e?.message ?? ''}`));
  c.onreconnected((cid) => events.push(`reconnected:${cid}`));
  return { c, events, warn };
}

/** Lets the negotiation's promises run, then answers the latest socket's handshake. */
async function serve(handshake: unknown = {}) {
  const before = FakeSocket.made.length;
  for (let i = 0; i < 20 && (FakeSocket.made.length === 0 || FakeSocket.made.at(-1)!.readyState !== 0); i++) await vi.advanceTimersByTimeAsync(1);
  const socket = FakeSocket.made.at(-1)!;
  expect(FakeSocket.made.length).toBeGreaterThanOrEqual(Math.max(1, before));
  socket.open();
  await vi.advanceTimersByTimeAsync(0);
  socket.push(handshake);
  await vi.advanceTimersByTimeAsync(0);
  return socket;
}

beforeEach(() => {
  vi.useFakeTimers();
  FakeSocket.made = [];
  negotiations = [];
  answers = [];
  id = 0;
});
afterEach(() => vi.useRealTimers());

describe('libraryHubConnection', () => {
  it('negotiates with the token, opens the socket of the connection token and completes the handshake', async () => {
    const { c } = connection();
    const started = c.start();
    const socket = await serve();
    await started;
    expect(negotiations[0]).toMatchObject({ method: 'POST', url: 'http://h.test/hubs/auth/negotiate?platform=0&negotiateVersion=1', withCredentials: true });
    expect(negotiations[0]!.headers).toMatchObject({ Authorization: 'Bearer tok' });
    expect([socket.url, socket.authorization]).toEqual(['ws://h.test/hubs/auth?platform=0&id=t1', 'Bearer tok']);
    expect(socket.messages()[0]).toEqual({ protocol: 'json', version: 1 });
    expect(c.connectionId).toBe('c1');
  });

  it('hands every invocation of a frame to the handlers of its target, whatever its case', async () => {
    const { c, warn } = connection();
    const heard: unknown[][] = [];
    c.on('ModelChanged', (...args) => void heard.push(['a', ...args]));
    c.on('modelchanged', (...args) => void heard.push(['b', ...args]));
    const started = c.start();
    const socket = await serve();
    await started;
    socket.push({ type: 1, target: 'MODELCHANGED', arguments: [{ n: 1 }] }, { type: 6 }, { type: 1, target: 'Other', arguments: [] }, { type: 1, target: 'ModelChanged', arguments: [2, 3] });
    await vi.advanceTimersByTimeAsync(0);
    // Each handler hears every invocation in order (the library awaits one handler before the next).
    expect(heard.filter(([who]) => who === 'a')).toEqual([['a', { n: 1 }], ['a', 2, 3]]);
    expect(heard.filter(([who]) => who === 'b')).toEqual([['b', { n: 1 }], ['b', 2, 3]]);
    expect(warn).toHaveBeenCalledWith(expect.stringContaining("No client method with the name 'other' found."));
    // A call that waits for a result is answered that there is none.
    socket.push({ type: 1, target: 'ModelChanged', arguments: [4], invocationId: '9' });
    await vi.advanceTimersByTimeAsync(0);
    expect(socket.messages().at(-1)).toMatchObject({ type: 3, invocationId: '9', error: expect.stringContaining("Client didn't provide a result.") });
  });

  it('pings the server while it is quiet, and reconnects when the server has been silent too long', async () => {
    const { c, events } = connection();
    const started = c.start();
    const socket = await serve();
    await started;
    await vi.advanceTimersByTimeAsync(15_000);
    expect(socket.messages().at(-1)).toEqual({ type: 6 });
    socket.push({ type: 6 });
    await vi.advanceTimersByTimeAsync(29_000);
    expect(events).toEqual([]);
    await vi.advanceTimersByTimeAsync(1_000);
    expect(events).toEqual([expect.stringMatching(/^reconnecting:Server timeout elapsed without receiving a message from the server/)]);
    await serve();
    expect(events.at(-1)).toBe('reconnected:c2');
    expect(c.connectionId).toBe('c2');
    expect(FakeSocket.made[1]!.url).toContain('id=t2');
  });

  it.each([
    ['a dropped socket', (s: FakeSocket) => s.drop(), [/^reconnecting:WebSocket closed with status code: 1006/, /^reconnected:c2$/]],
    ['a close that allows reconnecting', (s: FakeSocket) => s.push({ type: 7, error: 'restart', allowReconnect: true }), [/^reconnecting:Server returned an error on close: restart/, /^reconnected:c2$/]],
    ['a close for good', (s: FakeSocket) => s.push({ type: 7, error: 'bye' }), [/^close:Server returned an error on close: bye/]],
  ])('after %s', async (_name, end, expected) => {
    const { c, events } = connection();
    const started = c.start();
    const socket = await serve();
    await started;
    end(socket);
    await vi.advanceTimersByTimeAsync(0);
    if (expected.length > 1) await serve();
    expect(events).toEqual(expected.map((pattern) => expect.stringMatching(pattern)));
  });

  it('closes for good once every reconnection attempt has failed', async () => {
    const { c, events } = connection([0, 2000]);
    const started = c.start();
    const socket = await serve();
    await started;
    answers = [503, 503];
    socket.drop();
    await vi.advanceTimersByTimeAsync(2000);
    await vi.advanceTimersByTimeAsync(0);
    expect(negotiations).toHaveLength(3);
    expect(events).toEqual([expect.stringMatching(/^reconnecting:WebSocket closed with status code: 1006/), expect.stringMatching(/^close:/)]);
    expect(c.connectionId).toBeNull();
  });

  it('a stop sends the close message and closes once; a stop during a reconnection delay ends the attempts', async () => {
    const { c, events } = connection([5000]);
    const started = c.start();
    const socket = await serve();
    await started;
    const stopped = c.stop();
    await vi.advanceTimersByTimeAsync(0);
    await stopped;
    expect(socket.messages().at(-1)).toMatchObject({ type: 7 });
    expect(socket.closedWith).not.toBeNull();
    expect(events).toEqual(['close:']);

    const again = c.start();
    const second = await serve();
    await again;
    second.drop();
    await vi.advanceTimersByTimeAsync(0);
    await c.stop();
    await vi.advanceTimersByTimeAsync(10_000);
    expect(events).toEqual(['close:', expect.stringMatching(/^reconnecting:WebSocket closed with status code: 1006/), 'close:']);
    expect(negotiations).toHaveLength(2);
  });

  it.each([
    ['a refused negotiation', () => (answers = [401]), {}, /401/],
    ['no transport it can use', () => (answers = [{ negotiateVersion: 1, connectionId: 'x', connectionToken: 'y', availableTransports: [{ transport: 'WebTransport', transferFormats: ['Text'] }] }]), {}, /Unable to connect to the server with any of the available transports/],
    ['a handshake error', () => undefined, { error: 'Only the JSON hub protocol is served here' }, /Only the JSON hub protocol is served here/],
  ])('start fails on %s, and no close is told', async (_name, arrange, handshake, message) => {
    arrange();
    const { c, events } = connection();
    const started = c.start();
    started.catch(() => undefined);
    for (let i = 0; i < 5 && FakeSocket.made.length === 0; i++) await vi.advanceTimersByTimeAsync(1);
    if (FakeSocket.made.length > 0) await serve(handshake);
    await expect(started).rejects.toThrow(message);
    expect(events).toEqual([]);
    expect(c.connectionId).toBeNull();
  });

  it('follows a negotiation that sends it to another service with its own token', async () => {
    answers = [{ url: 'https://other.test/client/?hub=auth', accessToken: 'other-token' }];
    const { c } = connection();
    const started = c.start();
    const socket = await serve();
    await started;
    expect(negotiations.map((n) => [n.url, n.headers?.Authorization])).toEqual([
      ['http://h.test/hubs/auth/negotiate?platform=0&negotiateVersion=1', 'Bearer tok'],
      ['https://other.test/client/negotiate?hub=auth&negotiateVersion=1', 'Bearer other-token'],
    ]);
    expect([socket.url, socket.authorization]).toEqual(['wss://other.test/client/?hub=auth&id=t1', 'Bearer other-token']);
  });
});

describe('hub addresses', () => {
  async function addressesOf(url: string) {
    const { c } = connection([], url);
    const started = c.start();
    const socket = await serve();
    await started;
    return { negotiated: negotiations[0]!.url, socket: [socket.url, socket.authorization] };
  }

  it.each([
    ['http://h/hubs/live?userId=u&customerId=c', 'http://h/hubs/live/negotiate?userId=u&customerId=c&negotiateVersion=1'],
    ['http://h/hubs/live', 'http://h/hubs/live/negotiate?negotiateVersion=1'],
    ['http://h/hubs/live/', 'http://h/hubs/live/negotiate?negotiateVersion=1'],
  ])('negotiates %s at %s', async (url, expected) => expect((await addressesOf(url)).negotiated).toBe(expected));

  it.each([
    ['http://h/x?a=1', 'ws://h/x?a=1&id=t1'],
    ['https://h/x', 'wss://h/x?id=t1'],
  ])('opens %s at %s', async (url, expected) => expect((await addressesOf(url)).socket).toEqual([expected, 'Bearer tok']));
});
