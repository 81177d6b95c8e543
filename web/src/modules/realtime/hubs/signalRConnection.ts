// The hub connections of the session. The SignalR library is fetched when the first
// connection is built, once signed in, so the sign-in page's first load does not carry it:
// until it has arrived the handlers given are kept in order and start() waits for it (and
// fails, as a connection that could not start, when the library cannot be fetched).
import type { HubConnectionFactory, HubConnectionLike } from './HubConnectionLike';

export const signalRConnection: HubConnectionFactory = (url, accessToken) => {
  let connection: HubConnectionLike | undefined;
  const built = import('./buildSignalRConnection').then(({ buildSignalRConnection }) => (connection = buildSignalRConnection(url, accessToken)));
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
