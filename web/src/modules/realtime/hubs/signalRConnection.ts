// The hub connections of the session: @microsoft/signalr's client, with the session's token
// on every (re)connection and the hubs' reconnection delays. Its code is
// fetched when the first connection is built, once signed in, so the sign-in page does not
// carry it: until it has arrived the handlers given are kept in order and start() waits for
// it (and fails, as a connection that could not start, when it cannot be fetched). Its
// warnings can name the hub's address, whose query may carry the token: that is masked.
import type { HubConnectionFactory, HubConnectionLike } from './HubConnectionLike';
import { HUB_RECONNECT_DELAYS_MS } from './HUB_RECONNECT_DELAYS_MS';

export function redactToken(text: string): string {
  return text.replace(/access_token=[^&\s'"]*/gi, 'access_token=***');
}

export const signalRConnection: HubConnectionFactory = (url, accessToken) => {
  let connection: HubConnectionLike | undefined;
  const built = import('./libraryHubConnection').then(
    ({ libraryHubConnection }) =>
      (connection = libraryHubConnection(url, {
        accessToken,
        reconnectDelaysMs: HUB_RECONNECT_DELAYS_MS,
        warn: (message) => console.warn(`[SignalR] ${redactToken(message)}`),
      })),
  );
  const later = (register: (c: HubConnectionLike) => void) => (connection ? register(connection) : void built.then(register, () => undefined));
  return {
    get connectionId() {
      return connection?.connectionId ?? null;
    },
    start: async () => (await built).start(),
    stop: async () => (connection ?? (await built)).stop(),
    on: (event, handler) => later((c) => c.on(event, handler)),
    onreconnecting: (callback) => later((c) => c.onreconnecting(callback)),
    onreconnected: (callback) => later((c) => c.onreconnected(callback)),
    onclose: (callback) => later((c) => c.onclose(callback)),
  };
};
