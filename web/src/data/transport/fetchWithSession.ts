import { sessionLink } from './sessionLink';
import { unreachableServerText } from './unreachableServerText';

/**
 * A fetch of the business API outside the core's requests (a file sent or fetched) with the
 * session's bearer token: refused for the session, it waits until the user has signed in
 * again and is sent once more with the new token; a server that cannot be reached rejects
 * with the user's words for it.
 */
export async function fetchWithSession(url: string, init: RequestInit = {}): Promise<Response> {
  const send = async (token: string | null) => {
    const headers = new Headers(init.headers);
    if (token !== null) headers.set('Authorization', `Bearer ${token}`);
    try {
      return await fetch(url, { ...init, headers });
    } catch (error) {
      console.warn(`[API] ${init.method ?? 'GET'} ${url}: ${error instanceof Error ? error.message : String(error)}`);
      throw new Error(unreachableServerText());
    }
  };
  const token = sessionLink.accessToken();
  const response = await send(token);
  if (response.status !== 401 || token === null || !(await sessionLink.sessionRefused(token))) return response;
  return send(sessionLink.accessToken());
}
