// What the transport reads of the session for each request: the bearer token and the
// live-data hub's connection id. The session store registers its readers once at start-up
// (`sessionLink.setAccessTokenProvider(() => useAuthStore.getState().token)`); until then
// there is no token and every request is refused before it is sent, and the connection id is
// the empty text.

type TextProvider = () => string | null | undefined;

let accessToken: TextProvider = () => null;
let connectionId: TextProvider = () => '';

export const sessionLink = {
  setAccessTokenProvider(provider: TextProvider): void {
    accessToken = provider;
  },
  setConnectionIdProvider(provider: TextProvider): void {
    connectionId = provider;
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
};
