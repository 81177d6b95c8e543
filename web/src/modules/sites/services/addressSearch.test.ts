// The national address search: what is sent (nothing under three characters; `q` URL-encoded
// and `limit` 5 under the configured root), what a failure gives, and a suggestion's details.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ADDRESS_SEARCH_URL, setServiceRoots } from '../../../config/serviceRoots';
import { AddressSearchService } from './AddressSearchService';

const ROOT = 'http://search.test/address/';
const FEATURE = {
  type: 'Feature',
  geometry: { type: 'Point', coordinates: [4.835659, 45.764043] },
  properties: { id: '69381_0001_00010', label: '10 Rue de la République 69001 Lyon', name: '10 Rue de la République', postcode: '69001', city: 'Lyon' },
};
let asked: string[];
let answer: () => Promise<Response>;
const first = ADDRESS_SEARCH_URL;

beforeEach(() => {
  setServiceRoots({ addressSearchUrl: ROOT });
  asked = [];
  answer = async () => new Response(JSON.stringify({ type: 'FeatureCollection', features: [FEATURE, { properties: { label: 'sans id' } }] }));
  vi.stubGlobal('fetch', (url: string) => {
    asked.push(url);
    return answer();
  });
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
  setServiceRoots({ addressSearchUrl: first });
});

describe('AddressSearchService', () => {
  it.each([
    ['ab', []],
    ['  ab  ', []],
    ['rue', [`${ROOT}search?q=rue&limit=5`]],
    [' 10 rue & co/?#é ', [`${ROOT}search?q=10%20rue%20%26%20co%2F%3F%23%C3%A9&limit=5`]],
  ])('"%s" sends %j', async (typed, sent) => {
    await new AddressSearchService().autocomplete(typed);
    expect(asked).toEqual(sent);
  });

  it('suggests the labels of the features that have an id, and details them from that answer only', async () => {
    const service = new AddressSearchService();
    expect(await service.autocomplete('république')).toEqual([{ placeId: '69381_0001_00010', description: '10 Rue de la République 69001 Lyon' }]);
    expect(service.getPlaceDetails('69381_0001_00010')).toEqual({
      address1: '10 Rue de la République',
      city: 'Lyon',
      zip: '69001',
      country: 'France',
      latitude: 45.764043,
      longitude: 4.835659,
    });
    expect(service.getPlaceDetails('other')).toBeNull();
    answer = async () => new Response(JSON.stringify({ features: [] }));
    await service.autocomplete('autre');
    expect(service.getPlaceDetails('69381_0001_00010')).toBeNull();
  });

  it.each([
    ['a refused answer', async () => new Response('{}', { status: 503 }), false],
    ['an answer that is not JSON', async () => new Response('<html>'), true],
    ['a network failure', async () => Promise.reject(new TypeError('offline')), true],
  ])('%s suggests nothing', async (_name, failing, logged) => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    answer = failing;
    expect(await new AddressSearchService().autocomplete('rue de la')).toEqual([]);
    expect(error.mock.calls.map((c) => c[0])).toEqual(logged ? ['[BanGeocoding] Autocomplete error:'] : []);
  });
});
