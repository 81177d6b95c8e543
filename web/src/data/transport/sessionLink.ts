// What the transport reads of the session for each request: the bearer token and the
// live-data hub's connection id. The session store registers its readers once at start-up
// (`sessionLink.setAccessTokenProvider(() => useAuthStore.getState().token)`); until then
// there is no token and every request is refused before it is sent, and the connection id is
// the empty text. A request the server refuses for the session (401) asks the session to be
// made again (`sessionRefused`), and is sent again with the new token once it is.

type TextProvider = () => string | null | undefined;

let accessToken: TextProvider = () => null;
let connectionId: TextProvider = () => '';
let onSessionRefused: () => Promise<boolean> = () => Promise.resolve(false);

export const sessionLink = {
  setAccessTokenProvider(provider: TextProvider): void {
    accessToken = provider;
  },
  setConnectionIdProvider(provider: TextProvider): void {
    connectionId = provider;
  },
  /** What a refusal for the session does: resolves true once signed in again, false when the session is given up. */
  setSessionRefusedHandler(handler: () => Promise<boolean>): void {
    onSessionRefused = handler;
  },
  /** The bearer token of the session, or null when signed out. */
  accessToken(): string | null {
    const t = accessToken();
    return t ? t : null;
  },
  /** The live-data hub's connection id sent with every change batch ("" while unconnected). */
  connectionId(): string {
    return connectionId() ?? '';
  },
  /**
   * The server refused a request sent with `token` for the session. True when the request may
   * be sent again: the session was made again, or another request already had it made again
   * since that token was read.
   */
  async sessionRefused(token: string): Promise<boolean> {
    const now = sessionLink.accessToken();
    if (now !== null && now !== token) return true;
    return onSessionRefused();
  },
};
