// Sends a request the core described and hands back what came of it, in the form the core
// reads ({status, the body's bytes} or {error}). The bearer token and the live-data hub's connection id
// are added here, at send time, from the session; without a token nothing is sent. A server
// that cannot be reached is said in the user's words.
import { BUSINESS_API_URL } from '../../config/serviceRoots';
import type { ReceivedAnswer, RequestDescriptor } from '../../core/coreTypes';
import { MISSING_TOKEN_MESSAGE } from './missingTokenError';
import { sessionLink } from './sessionLink';
import { unreachableServerText } from './unreachableServerText';

const CONNECTION_HEADER = 'X-SignalR-ConnectionId';

/**
 * The body's bytes. Read from the stream: Chromium hands a body of a few hundred kilobytes to
 * the page several milliseconds sooner this way than through `arrayBuffer()` or `text()`.
 */
async function readBody(response: Response): Promise<Uint8Array> {
  const reader = response.body?.getReader();
  if (reader === undefined) return new Uint8Array(await response.arrayBuffer());
  const chunks: Uint8Array[] = [];
  let size = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    chunks.push(value);
    size += value.length;
  }
  const [first] = chunks;
  if (chunks.length === 1 && first !== undefined) return first;
  const bytes = new Uint8Array(size);
  let at = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, at);
    at += chunk.length;
  }
  return bytes;
}

function elapsed(since: number): string {
  return `${(performance.now() - since).toFixed(2)}ms`;
}

/** Sends the request once with that token. */
async function send(request: RequestDescriptor, label: string, token: string): Promise<ReceivedAnswer> {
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
    return { status: response.status, bytes: await readBody(response) };
  } catch (error) {
    // The browser's own words ("Failed to fetch") are not the user's.
    console.warn(`[API] ${label}: ${error instanceof Error ? error.message : String(error)}`);
    return { error: unreachableServerText() };
  } finally {
    console.log(`[API PERF] ${label} - ${elapsed(started)}`);
  }
}

/**
 * Performs the request. `label` names it in the "[API PERF]" console line
 * ("GET client", "PATCH quotation", "FETCH_RAW article"). A request refused for the session
 * waits until the user has signed in again, then is sent once more with the new token: what
 * was refused was not done, so nothing is done twice.
 */
export async function performRequest(request: RequestDescriptor, label: string): Promise<ReceivedAnswer> {
  const token = sessionLink.accessToken();
  if (token === null) return { error: MISSING_TOKEN_MESSAGE };
  const answer = await send(request, label, token);
  if (!('status' in answer) || answer.status !== 401 || !(await sessionLink.sessionRefused(token))) return answer;
  const renewed = sessionLink.accessToken();
  return renewed === null ? answer : send(request, label, renewed);
}
