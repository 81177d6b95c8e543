// Sends a request the core described and hands back what came of it, in the form the core
// reads ({status, body} or {error}). The bearer token and the live-data hub's connection id
// are added here, at send time, from the session; without a token nothing is sent.
import { BUSINESS_API_URL } from '../../config/serviceRoots';
import type { HttpAnswer, RequestDescriptor } from '../../core/coreTypes';
import { MISSING_TOKEN_MESSAGE } from './missingTokenError';
import { sessionLink } from './sessionLink';

const CONNECTION_HEADER = 'X-SignalR-ConnectionId';

function elapsed(since: number): string {
  return `${(performance.now() - since).toFixed(2)}ms`;
}

/**
 * Performs the request. `label` names it in the "[API PERF]" console line
 * ("GET client", "PATCH quotation", "FETCH_RAW article").
 */
export async function performRequest(request: RequestDescriptor, label: string): Promise<HttpAnswer> {
  const token = sessionLink.accessToken();
  if (token === null) return { error: MISSING_TOKEN_MESSAGE };
  const headers: Record<string, string> = { ...request.headers, Authorization: `Bearer ${token}` };
  if (CONNECTION_HEADER in headers) headers[CONNECTION_HEADER] = sessionLink.connectionId();
  // The root is read now: a test or the desktop host may have set it after the core built
  // the descriptor.
  const url = request.resource ? `${BUSINESS_API_URL}${request.resource}` : request.url;
  const started = performance.now();
  try {
    const response = await fetch(url, {
      method: request.method,
      headers,
      body: request.body === undefined ? undefined : JSON.stringify(request.body),
    });
    const text = await response.text();
    let body: unknown;
    try {
      body = text === '' ? undefined : JSON.parse(text);
    } catch {
      body = undefined;
    }
    return body === undefined ? { status: response.status } : { status: response.status, body };
  } catch (error) {
    return { error: error instanceof Error ? error.message : null };
  } finally {
    console.log(`[API PERF] ${label} - ${elapsed(started)}`);
  }
}
