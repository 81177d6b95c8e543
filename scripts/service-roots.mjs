// The release setting of the service roots: "BUSINESS_ROOT[,AUTH_ROOT]", the roots of the
// business application service and of the authentication service (an absent authentication
// root is the business root's origin + "/auth/"). From it come both what the page is built to
// call (VITE_BUSINESS_API_URL, VITE_AUTH_API_URL) and what the desktop host's content security
// policy lets it connect to (VORLANE_CONNECT_SOURCES: the roots' origins over HTTP(S) and
// WebSocket, beside this machine's), so that the two cannot disagree.
// Each root is an https:// address, or an http:// one on this machine (127.0.0.1, localhost,
// [::1]); no user, query or fragment.
//   node scripts/service-roots.mjs [VALUE]   prints NAME=VALUE lines; without VALUE, the defaults
import { pathToFileURL } from 'node:url';

/** What the host may reach without any setting: services on this machine. */
export const LOOPBACK_SOURCES = ['http://127.0.0.1:*', 'ws://127.0.0.1:*', 'http://localhost:*', 'ws://localhost:*'];

const LOOPBACK_HOSTS = new Set(['127.0.0.1', 'localhost', '[::1]']);

function root(text, which) {
  let url;
  try {
    url = new URL(text);
  } catch {
    throw new Error(`the ${which} root "${text}" is not an absolute address`);
  }
  const loopback = LOOPBACK_HOSTS.has(url.hostname);
  if (url.protocol !== 'https:' && !(url.protocol === 'http:' && loopback))
    throw new Error(`the ${which} root "${text}" is neither an https:// address nor an http:// one on this machine`);
  if (url.username || url.password) throw new Error(`the ${which} root "${text}" carries a user name or password`);
  if (url.search || url.hash || text.includes('?') || text.includes('#')) throw new Error(`the ${which} root "${text}" carries a query or a fragment`);
  const href = url.href.endsWith('/') ? url.href : `${url.href}/`;
  return { href, origin: url.origin, secure: url.protocol === 'https:' };
}

/** The page's two roots and the host's connect sources for a setting; throws with the reason. */
export function serviceRoots(value) {
  const roots = String(value).split(/[,\s]+/).filter(Boolean);
  if (roots.length === 0) throw new Error('the service roots setting is empty');
  if (roots.length > 2) throw new Error('the service roots setting takes a business root and at most an authentication root');
  const business = root(roots[0], 'business service');
  const auth = roots[1] ? root(roots[1], 'authentication service') : root(`${business.origin}/auth/`, 'authentication service');
  const sources = [...LOOPBACK_SOURCES];
  for (const r of [business, auth]) {
    const socket = r.origin.replace(/^http/, 'ws');
    for (const source of [r.origin, socket]) if (!sources.includes(source)) sources.push(source);
  }
  return { businessApiUrl: business.href, authApiUrl: auth.href, connectSources: sources.join(' ') };
}

if (import.meta.url === pathToFileURL(process.argv[1] ?? '').href) {
  const value = process.argv[2];
  try {
    if (value === undefined || value === '') {
      console.log(`VORLANE_CONNECT_SOURCES=${LOOPBACK_SOURCES.join(' ')}`);
    } else {
      const roots = serviceRoots(value);
      console.log(`VITE_BUSINESS_API_URL=${roots.businessApiUrl}`);
      console.log(`VITE_AUTH_API_URL=${roots.authApiUrl}`);
      console.log(`VORLANE_CONNECT_SOURCES=${roots.connectSources}`);
    }
  } catch (error) {
    console.error(`service roots: ${error.message}`);
    process.exit(2);
  }
}
