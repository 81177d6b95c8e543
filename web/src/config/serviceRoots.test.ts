import { afterEach, describe, expect, it } from 'vitest';
import * as roots from './serviceRoots';

describe('service roots', () => {
  const first = { businessApiUrl: roots.BUSINESS_API_URL, authApiUrl: roots.AUTH_API_URL };
  afterEach(() => roots.setServiceRoots(first));

  it('end with a slash by default', () => {
    expect(roots.BUSINESS_API_URL.endsWith('/')).toBe(true);
    expect(roots.AUTH_API_URL.endsWith('/')).toBe(true);
  });

  it.each([
    ['http://h:1/api', 'http://h:1/auth', 'http://h:1/api/', 'http://h:1/auth/'],
    ['http://h:1/api/', 'http://h:1/auth/', 'http://h:1/api/', 'http://h:1/auth/'],
  ])('override %s / %s gives roots with one slash and the hubs under them', (business, auth, b, a) => {
    roots.setServiceRoots({ businessApiUrl: business, authApiUrl: auth });
    expect(roots.BUSINESS_API_URL).toBe(b);
    expect(roots.AUTH_API_URL).toBe(a);
    expect(roots.AUTH_HUB_URL).toBe(`${a}hubs/auth`);
    expect(roots.LIVE_DATA_HUB_URL).toBe(`${b}hubs/customerListLiveData`);
  });

  it('keeps the other root when only one is overridden', () => {
    roots.setServiceRoots({ businessApiUrl: 'http://x/api/' });
    expect(roots.AUTH_API_URL).toBe(first.authApiUrl);
    expect(roots.AUTH_HUB_URL).toBe(`${first.authApiUrl}hubs/auth`);
  });
});
