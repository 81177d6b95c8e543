// The client of the business server's operations that are not entity reads or writes
// (document generation, validations, maintenance tools): a POST of an optional JSON body to
// a route under the API root.
import { sessionLink } from '../transport/sessionLink';
import { unreachableServerText } from '../transport/unreachableServerText';
import type { ActionAnswer } from './UcaOutcome';

export class ApiActionService {
  private readonly root: string;

  constructor(
    private readonly token: string,
    apiRoot: string,
  ) {
    this.root = apiRoot.endsWith('/') ? apiRoot : `${apiRoot}/`;
  }

  /**
   * Resolves with the raw answer of any status; a network failure rejects with the user's words
   * for it. Refused for the session, the operation waits until the user has signed in again and
   * is sent once more with the new token.
   */
  async post(route: string, body?: unknown): Promise<ActionAnswer> {
    const url = this.root + (route.startsWith('/') ? route.slice(1) : route);
    const started = performance.now();
    const send = async (token: string) => {
      try {
        return await fetch(url, {
          method: 'POST',
          headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${token}` },
          body: body === undefined ? undefined : JSON.stringify(body),
        });
      } catch (error) {
        console.warn(`[API] POST ${route}: ${error instanceof Error ? error.message : String(error)}`);
        throw new Error(unreachableServerText());
      }
    };
    let response = await send(this.token);
    if (response.status === 401 && (await sessionLink.sessionRefused(this.token))) {
      const renewed = sessionLink.accessToken();
      if (renewed !== null) response = await send(renewed);
    }
    let parsed: unknown = null;
    try {
      const text = await response.text();
      parsed = text === '' ? null : JSON.parse(text);
    } catch {
      parsed = null;
    }
    console.log(`[API PERF] POST ${route} - ${(performance.now() - started).toFixed(2)}ms`);
    const object = parsed !== null && typeof parsed === 'object' && !Array.isArray(parsed) ? (parsed as Record<string, unknown>) : null;
    const code = object?.ErrorCode;
    return {
      ok: response.ok,
      status: response.status,
      data: response.ok ? parsed : null,
      errorCode: typeof code === 'string' ? code : null,
      refusal: response.ok ? null : object,
    };
  }
}
