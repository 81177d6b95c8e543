// A hub connection on @microsoft/signalr: the negotiation, the JSON hub protocol over a
// WebSocket (with the library's fallback to server-sent events or long polling where a
// WebSocket cannot be had), its pings and server timeout, and the automatic reconnection
// after each of the given delays in turn before the connection closes for good. The page only
// hears its hubs: the server's invocations go to the handlers registered for their target,
// matched case-insensitively as the server's names are. This module is fetched once signed in
// (signalRConnection.ts), so the library stays out of the sign-in page's load.
import { type HttpClient, type HubConnection, HubConnectionBuilder, type ILogger, type IHttpConnectionOptions, LogLevel } from '@microsoft/signalr';
import type { HubConnectionLike } from './HubConnectionLike';

export interface LibraryHubOptions {
  accessToken: () => string;
  /** Waits before each attempt to reconnect; once all have failed the connection closes. */
  reconnectDelaysMs: readonly number[];
  keepAliveIntervalMs?: number;
  serverTimeoutMs?: number;
  /** The library's warnings and errors (a handler missing for a target, a failed attempt). */
  warn?: (message: string) => void;
  /** Stand-ins for the browser's HTTP and WebSocket (tests, Node). */
  httpClient?: HttpClient;
  WebSocket?: unknown;
}

export function libraryHubConnection(url: string, options: LibraryHubOptions): HubConnectionLike {
  const logger: ILogger = {
    log: (level, message) => {
      if (level >= LogLevel.Warning && level !== LogLevel.None) options.warn?.(message);
    },
  };
  const http: IHttpConnectionOptions & { WebSocket?: unknown } = {
    accessTokenFactory: options.accessToken,
    withCredentials: true,
    logger,
  };
  if (options.httpClient) http.httpClient = options.httpClient;
  if (options.WebSocket) http.WebSocket = options.WebSocket;
  const connection: HubConnection = new HubConnectionBuilder()
    .withUrl(url, http)
    .withAutomaticReconnect([...options.reconnectDelaysMs])
    .withKeepAliveInterval(options.keepAliveIntervalMs ?? 15_000)
    .withServerTimeout(options.serverTimeoutMs ?? 30_000)
    .configureLogging(logger)
    .build();
  return connection;
}
