// The roots of the two remote services and of their real-time hubs, and of the national
// address search. Every path of a service is appended to its root, so each root ends with "/".
//
// Values, first found wins:
//   1. a runtime override: `window.__VORLANE_SERVICE_ROOTS__ = { businessApiUrl, authApiUrl,
//      addressSearchUrl }` set before the page's scripts run (end-to-end tests, the desktop
//      host), or a later `setServiceRoots(...)` call (unit tests);
//   2. the build's settings VITE_BUSINESS_API_URL, VITE_AUTH_API_URL and
//      VITE_ADDRESS_SEARCH_URL;
//   3. the page's own origin followed by "api/", "auth/" and "address/", where the local server
//      that serves the page also answers the three services.
// The address search's root is only ever a setting: nothing read from a record changes it.
// The exports are live bindings: readers see a later override without re-importing.

export interface ServiceRootsOverride {
  businessApiUrl?: string;
  authApiUrl?: string;
  addressSearchUrl?: string;
}

declare global {
  // eslint-disable-next-line no-var
  var __VORLANE_SERVICE_ROOTS__: ServiceRootsOverride | undefined;
}

function withSlash(url: string): string {
  return url.endsWith('/') ? url : `${url}/`;
}

function pageOrigin(): string {
  const loc = (globalThis as { location?: { origin?: string; protocol?: string } }).location;
  if (loc?.origin && /^https?:$/.test(loc.protocol ?? '')) return loc.origin;
  return 'http://127.0.0.1:5080';
}

function buildSetting(name: 'VITE_BUSINESS_API_URL' | 'VITE_AUTH_API_URL' | 'VITE_ADDRESS_SEARCH_URL'): string | undefined {
  const env = (import.meta as { env?: Record<string, string | undefined> }).env;
  const value = env?.[name];
  return value ? value : undefined;
}

export let BUSINESS_API_URL = '';
export let AUTH_API_URL = '';
export let AUTH_HUB_URL = '';
export let LIVE_DATA_HUB_URL = '';
export let ADDRESS_SEARCH_URL = '';

export function setServiceRoots(roots: ServiceRootsOverride): void {
  if (roots.businessApiUrl) BUSINESS_API_URL = withSlash(roots.businessApiUrl);
  if (roots.authApiUrl) AUTH_API_URL = withSlash(roots.authApiUrl);
  if (roots.addressSearchUrl) ADDRESS_SEARCH_URL = withSlash(roots.addressSearchUrl);
  AUTH_HUB_URL = `${AUTH_API_URL}hubs/auth`;
  LIVE_DATA_HUB_URL = `${BUSINESS_API_URL}hubs/customerListLiveData`;
}

const early = globalThis.__VORLANE_SERVICE_ROOTS__;
setServiceRoots({
  businessApiUrl: early?.businessApiUrl || buildSetting('VITE_BUSINESS_API_URL') || `${pageOrigin()}/api/`,
  authApiUrl: early?.authApiUrl || buildSetting('VITE_AUTH_API_URL') || `${pageOrigin()}/auth/`,
  addressSearchUrl: early?.addressSearchUrl || buildSetting('VITE_ADDRESS_SEARCH_URL') || `${pageOrigin()}/address/`,
});
