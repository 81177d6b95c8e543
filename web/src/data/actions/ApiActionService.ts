// The client of the business server's operations that are not entity reads or writes
// (document generation, validations, maintenance tools): a POST of an optional JSON body to
// a route under the API root.
import type { ActionAnswer } from './UcaOutcome';

export class ApiActionService {
  private readonly root: string;

  constructor(
    private readonly token: string,
    apiRoot: string,
  ) {
    this.root = apiRoot.endsWith('/') ? apiRoot : `${apiRoot}/`;
  }

  /** Resolves with the raw answer of any status; a network failure rejects. */
  async post(route: string, body?: unknown): Promise<ActionAnswer> {
    const url = this.root + (route.startsWith('/') ? route.slice(1) : route);
    const started = performance.now();
    const response = await fetch(url, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${this.token}` },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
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
