// A SignalR hub connection that listens: the negotiation, then the JSON hub protocol over a
// WebSocket. The page only hears its hubs (it never calls them), and this is all it needs of
// the official client, which weighs 61 KiB, a tenth of the page's first load: the server's
// invocations go to the handlers registered for their target (case-insensitively, as the
// server's names are matched), pings keep the connection alive both ways, and a connection
// lost (closed by the server with leave to reconnect, dropped, or silent too long) is
// opened again after each of the given delays in turn before it closes for good.
import type { HubConnectionLike } from './HubConnectionLike';

const RECORD_SEPARATOR = '\x1e';
const enum MessageType {
  Invocation = 1,
  Completion = 3,
  Ping = 6,
  Close = 7,
}

type State = 'disconnected' | 'connecting' | 'connected' | 'reconnecting' | 'disconnecting';

interface SocketLike {
  readonly readyState: number;
  onopen: ((event: unknown) => void) | null;
  onmessage: ((event: { data: unknown }) => void) | null;
  onclose: ((event: { code: number; reason: string; wasClean: boolean }) => void) | null;
  onerror: ((event: unknown) => void) | null;
  send(data: string): void;
  close(code?: number, reason?: string): void;
}

export interface JsonHubOptions {
  accessToken: () => string;
  /** Waits before each attempt to reconnect; once all have failed the connection closes. */
  reconnectDelaysMs: readonly number[];
  keepAliveIntervalMs?: number;
  serverTimeoutMs?: number;
  handshakeTimeoutMs?: number;
  /** Sends cookies with the negotiation (the hubs' own authentication may use them). */
  withCredentials?: boolean;
  fetch?: typeof fetch;
  WebSocket?: new (url: string) => SocketLike;
  warn?: (message: string) => void;
}

interface Negotiation {
  url: string;
  accessToken: string;
  connectionId: string;
  connectionToken: string;
}

interface NegotiateAnswer {
  error?: string;
  url?: string;
  accessToken?: string;
  negotiateVersion?: number;
  connectionId?: string;
  connectionToken?: string;
  availableTransports?: { transport?: string; transferFormats?: string[] }[];
}

/** The hub's address with `/negotiate` after its path, the query kept. */
export function negotiateUrl(url: string): string {
  const cut = url.search(/[?#]/);
  const [path, query] = cut < 0 ? [url, ''] : [url.slice(0, cut), url.slice(cut)];
  const separator = query.startsWith('?') ? '&' : '?';
  return `${path.replace(/\/$/, '')}/negotiate${query.startsWith('?') ? query : ''}${separator}negotiateVersion=1`;
}

/** The WebSocket address of a negotiated connection (the token rides in the query, as browsers send no headers). */
export function socketUrl(url: string, connectionToken: string, accessToken: string): string {
  let out = url.replace(/^http/i, 'ws').replace(/#.*$/, '');
  out += `${out.includes('?') ? '&' : '?'}id=${encodeURIComponent(connectionToken)}`;
  if (accessToken) out += `&access_token=${encodeURIComponent(accessToken)}`;
  return out;
}

export class JsonHubConnection implements HubConnectionLike {
  connectionId: string | null = null;
  private state: State = 'disconnected';
  private socket: SocketLike | null = null;
  private unread = '';
  private readonly handlers = new Map<string, ((...args: unknown[]) => void)[]>();
  private readonly closed: ((error?: Error) => void)[] = [];
  private readonly reconnecting: ((error?: Error) => void)[] = [];
  private readonly reconnected: ((connectionId?: string) => void)[] = [];
  private keepAlive: ReturnType<typeof setInterval> | undefined;
  private serverTimer: ReturnType<typeof setTimeout> | undefined;
  private wakeRetry: (() => void) | undefined;
  /** Settles a stop's wait for its socket to close. */
  private socketClosed: (() => void) | undefined;
  private reconnectAllowed = true;
  private stopping: Promise<void> | undefined;
  /** Counts the stops: an opening begun before the last stop is abandoned. */
  private epoch = 0;

  constructor(
    private readonly url: string,
    private readonly options: JsonHubOptions,
  ) {}

  on(event: string, handler: (...args: unknown[]) => void): void {
    const name = event.toLowerCase();
    this.handlers.set(name, [...(this.handlers.get(name) ?? []), handler]);
  }
  onclose(callback: (error?: Error) => void): void {
    this.closed.push(callback);
  }
  onreconnecting(callback: (error?: Error) => void): void {
    this.reconnecting.push(callback);
  }
  onreconnected(callback: (connectionId?: string) => void): void {
    this.reconnected.push(callback);
  }

  async start(): Promise<void> {
    if (this.state !== 'disconnected') throw new Error(`Cannot start a hub connection that is ${this.state}.`);
    this.state = 'connecting';
    try {
      await this.open();
    } catch (error) {
      if (this.state === 'connecting') {
        this.state = 'disconnected';
        this.connectionId = null;
      }
      throw error;
    }
    this.state = 'connected';
  }

  async stop(): Promise<void> {
    if (this.state === 'disconnected') return;
    this.stopping ??= this.stopNow().finally(() => (this.stopping = undefined));
    await this.stopping;
  }

  private async stopNow(): Promise<void> {
    const was = this.state;
    this.state = 'disconnecting';
    this.epoch++;
    this.wakeRetry?.();
    if (was === 'connected' && this.socket) {
      this.sendRecord({ type: MessageType.Close });
      await this.closeSocket();
    } else {
      this.discardSocket();
    }
    // A start that never connected fails instead; every other stop closes the connection.
    this.finish(undefined, was !== 'connecting');
  }

  private async open(): Promise<void> {
    const epoch = this.epoch;
    const stopped = () => new Error('The connection was stopped while it was being opened.');
    const negotiation = await this.negotiate();
    if (epoch !== this.epoch) throw stopped();
    this.connectionId = negotiation.connectionId;
    await this.connectSocket(socketUrl(negotiation.url, negotiation.connectionToken, negotiation.accessToken));
    if (epoch !== this.epoch) {
      this.discardSocket();
      throw stopped();
    }
  }

  private async negotiate(): Promise<Negotiation> {
    const doFetch = this.options.fetch ?? fetch;
    let url = this.url;
    let accessToken = this.options.accessToken();
    // A negotiation may send the client on to another service with a token of its own.
    for (let redirects = 0; redirects < 100; redirects++) {
      const headers: Record<string, string> = { 'X-Requested-With': 'XMLHttpRequest' };
      if (accessToken) headers.Authorization = `Bearer ${accessToken}`;
      const response = await doFetch(negotiateUrl(url), {
        method: 'POST',
        headers,
        credentials: this.options.withCredentials === false ? 'same-origin' : 'include',
      });
      if (!response.ok) throw new Error(`Failed to complete negotiation with the server: status code ${response.status}`);
      const answer = (await response.json()) as NegotiateAnswer;
      if (answer.error) throw new Error(`The server refused the negotiation: ${answer.error}`);
      if (answer.url) {
        url = answer.url;
        if (answer.accessToken) accessToken = answer.accessToken;
        continue;
      }
      if (!answer.connectionId) throw new Error('The negotiation gave no connection id.');
      const webSockets = (answer.availableTransports ?? []).some((t) => t.transport === 'WebSockets' && t.transferFormats?.includes('Text'));
      if (!webSockets) throw new Error('The server offers no WebSocket transport for text.');
      const connectionToken = (answer.negotiateVersion ?? 0) >= 1 && answer.connectionToken ? answer.connectionToken : answer.connectionId;
      return { url, accessToken, connectionId: answer.connectionId, connectionToken };
    }
    throw new Error('Negotiate redirection limit exceeded.');
  }

  /** Opens the socket and completes the handshake; the socket then serves until it closes. */
  private connectSocket(url: string): Promise<void> {
    const Socket = this.options.WebSocket ?? (WebSocket as unknown as new (url: string) => SocketLike);
    return new Promise<void>((resolve, reject) => {
      let settled = false;
      const socket = new Socket(url);
      this.socket = socket;
      this.unread = '';
      const fail = (error: Error) => {
        clearTimeout(handshakeTimer);
        if (settled) return;
        settled = true;
        if (this.socket === socket) this.socket = null;
        socket.onopen = socket.onmessage = socket.onclose = socket.onerror = null;
        try {
          socket.close();
        } catch {
          // Already closed.
        }
        reject(error);
      };
      const handshakeTimer = setTimeout(
        () => fail(new Error('Server timeout elapsed without receiving the handshake answer.')),
        this.options.handshakeTimeoutMs ?? 15_000,
      );
      // An error is always followed by the close that reports it.
      socket.onerror = () => undefined;
      socket.onopen = () => socket.send(`${JSON.stringify({ protocol: 'json', version: 1 })}${RECORD_SEPARATOR}`);
      socket.onclose = (event) => {
        if (!settled) return fail(new Error(`WebSocket closed before the handshake (status code ${event.code}).`));
        const clean = event.wasClean && event.code === 1000;
        this.socketEnded(socket, clean ? undefined : new Error(`WebSocket closed with status code ${event.code} (${event.reason || 'no reason given'}).`));
      };
      socket.onmessage = (event) => {
        this.unread += typeof event.data === 'string' ? event.data : '';
        let end: number;
        while (this.socket === socket && (end = this.unread.indexOf(RECORD_SEPARATOR)) >= 0) {
          const text = this.unread.slice(0, end);
          this.unread = this.unread.slice(end + 1);
          if (settled) {
            this.received(text);
            continue;
          }
          let answer: { error?: unknown } | null = null;
          try {
            answer = JSON.parse(text) as { error?: unknown };
          } catch {
            // Refused just below.
          }
          if (!answer || typeof answer !== 'object') return fail(new Error('The server answered the handshake with something unreadable.'));
          if (answer.error) return fail(new Error(`Server returned handshake error: ${String(answer.error)}`));
          clearTimeout(handshakeTimer);
          settled = true;
          this.alive();
          this.keepAlive = setInterval(() => this.sendRecord({ type: MessageType.Ping }), this.options.keepAliveIntervalMs ?? 15_000);
          resolve();
        }
      };
    });
  }

  private received(text: string): void {
    this.alive();
    let message: { type?: number; target?: string; arguments?: unknown[]; invocationId?: string; error?: string; allowReconnect?: boolean };
    try {
      message = JSON.parse(text) as typeof message;
    } catch {
      this.dropSocket(new Error('The server sent an unreadable message.'), false);
      return;
    }
    if (message.type === MessageType.Invocation && typeof message.target === 'string') {
      // A server that waits for a result is told there is none rather than left waiting.
      if (typeof message.invocationId === 'string')
        this.sendRecord({ type: MessageType.Completion, invocationId: message.invocationId, error: "Client didn't provide a result." });
      const handlers = this.handlers.get(message.target.toLowerCase());
      if (!handlers) return this.options.warn?.(`No client method with the name '${message.target.toLowerCase()}' found.`);
      for (const handler of handlers) {
        try {
          handler(...(Array.isArray(message.arguments) ? message.arguments : []));
        } catch (error) {
          this.options.warn?.(`A handler of '${message.target}' failed: ${error instanceof Error ? error.message : String(error)}`);
        }
      }
    } else if (message.type === MessageType.Close) {
      this.dropSocket(message.error ? new Error(`Server returned an error on close: ${message.error}`) : undefined, message.allowReconnect === true);
    }
    // Pings only keep the connection alive; completions and stream items answer calls this client never makes.
  }

  /** Restarts the wait for the server: a connection silent longer than its timeout is lost. */
  private alive(): void {
    clearTimeout(this.serverTimer);
    this.serverTimer = setTimeout(
      () => this.dropSocket(new Error('Server timeout elapsed without receiving a message from the server.'), true),
      this.options.serverTimeoutMs ?? 30_000,
    );
  }

  private sendRecord(message: object): void {
    if (this.socket?.readyState !== 1) return;
    try {
      this.socket.send(`${JSON.stringify(message)}${RECORD_SEPARATOR}`);
    } catch {
      // The socket's close event follows.
    }
  }

  /** Ends the current socket from this side, then goes on as if the server had ended it. */
  private dropSocket(error: Error | undefined, allowReconnect: boolean): void {
    const socket = this.socket;
    if (!socket) return;
    socket.onopen = socket.onmessage = socket.onclose = socket.onerror = null;
    try {
      socket.close();
    } catch {
      // Already closed.
    }
    this.reconnectAllowed = allowReconnect;
    this.socketEnded(socket, error);
  }

  /** Closes the socket without a word to anyone (a stop before the connection was made). */
  private discardSocket(): void {
    const socket = this.socket;
    if (!socket) return;
    this.socket = null;
    clearInterval(this.keepAlive);
    clearTimeout(this.serverTimer);
    // A socket still in its handshake then fails the opening that waits for it.
    try {
      socket.close();
    } catch {
      // Already closed.
    }
  }

  private closeSocket(): Promise<void> {
    if (!this.socket) return Promise.resolve();
    const socket = this.socket;
    return new Promise<void>((resolve) => {
      const fallback = setTimeout(() => this.dropSocket(undefined, false), 2_000);
      this.socketClosed = () => {
        clearTimeout(fallback);
        resolve();
      };
      try {
        socket.close(1000);
      } catch {
        this.dropSocket(undefined, false);
      }
    });
  }

  /** The socket is gone: a stop is done, a lost connection is opened again or closed for good. */
  private socketEnded(socket: SocketLike, error: Error | undefined): void {
    if (this.socket !== socket) return;
    this.socket = null;
    clearInterval(this.keepAlive);
    clearTimeout(this.serverTimer);
    const allowReconnect = this.reconnectAllowed;
    this.reconnectAllowed = true;
    if (this.socketClosed) {
      const settle = this.socketClosed;
      this.socketClosed = undefined;
      settle();
      return;
    }
    if (this.state !== 'connected') return;
    if (allowReconnect && this.options.reconnectDelaysMs.length > 0) void this.reconnect(error);
    else this.finish(error, true);
  }

  private async reconnect(error: Error | undefined): Promise<void> {
    this.state = 'reconnecting';
    this.connectionId = null;
    for (const callback of this.reconnecting) callback(error);
    let lastError = error;
    for (const delay of this.options.reconnectDelaysMs) {
      await new Promise<void>((wake) => {
        const timer = setTimeout(wake, delay);
        this.wakeRetry = () => {
          clearTimeout(timer);
          wake();
        };
      });
      this.wakeRetry = undefined;
      if (this.state !== 'reconnecting') return;
      try {
        await this.open();
      } catch (failure) {
        if (this.state !== 'reconnecting') return;
        lastError = failure instanceof Error ? failure : new Error(String(failure));
        continue;
      }
      this.state = 'connected';
      for (const callback of this.reconnected) callback(this.connectionId ?? undefined);
      return;
    }
    this.finish(new Error(`The connection could not be opened again in ${this.options.reconnectDelaysMs.length} attempts: ${lastError?.message ?? 'no reason given'}`), true);
  }

  private finish(error: Error | undefined, tell: boolean): void {
    this.state = 'disconnected';
    this.connectionId = null;
    if (tell) for (const callback of this.closed) callback(error);
  }
}
