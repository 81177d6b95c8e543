// The national address search: suggestions for a typed address, and the details of a chosen
// one read from the last answer. The service's root is a setting (`ADDRESS_SEARCH_URL`); the
// typed text only ever travels URL-encoded in `q`.
import { ADDRESS_SEARCH_URL } from '../../../config/serviceRoots';

export interface AddressSuggestion {
  placeId: string;
  description: string;
}

export interface AddressDetails {
  address1: string;
  city: string;
  zip: string;
  country: string;
  latitude: number | null;
  longitude: number | null;
}

interface Feature {
  geometry?: { coordinates?: unknown };
  properties?: { id?: unknown; label?: unknown; name?: unknown; city?: unknown; postcode?: unknown };
}

const MIN_LENGTH = 3;
const LIMIT = 5;

const text = (value: unknown): string => (typeof value === 'string' ? value : '');
const coordinate = (value: unknown): number | null => (typeof value === 'number' && Number.isFinite(value) ? value : null);

export class AddressSearchService {
  private cache = new Map<string, Feature>();

  /** At most five suggestions for a text of three characters or more (trimmed); none on failure. */
  async autocomplete(typed: string): Promise<AddressSuggestion[]> {
    const q = typed.trim();
    if (q.length < MIN_LENGTH) return [];
    try {
      const answer = await fetch(`${ADDRESS_SEARCH_URL}search?q=${encodeURIComponent(q)}&limit=${LIMIT}`);
      if (!answer.ok) return [];
      const body = (await answer.json()) as { features?: unknown };
      const features = Array.isArray(body?.features) ? (body.features as Feature[]) : [];
      this.cache = new Map();
      for (const feature of features) {
        const id = feature?.properties?.id;
        if (typeof id === 'string' || typeof id === 'number') this.cache.set(String(id), feature);
      }
      return [...this.cache].map(([placeId, feature]) => ({ placeId, description: text(feature.properties?.label) }));
    } catch (error) {
      console.error('[BanGeocoding] Autocomplete error:', error);
      return [];
    }
  }

  /** The address of a suggestion of the last answer; null for any other id. */
  getPlaceDetails(placeId: string): AddressDetails | null {
    const feature = this.cache.get(placeId);
    if (!feature) return null;
    const p = feature.properties ?? {};
    const point = Array.isArray(feature.geometry?.coordinates) ? (feature.geometry!.coordinates as unknown[]) : [];
    return {
      address1: text(p.name) || text(p.label),
      city: text(p.city),
      zip: text(p.postcode),
      country: 'France',
      // The point lists longitude first.
      latitude: coordinate(point[1]),
      longitude: coordinate(point[0]),
    };
  }
}

export const addressSearchService = new AddressSearchService();
