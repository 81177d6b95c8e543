import { MAP_SEARCH_URL } from './MAP_SEARCH_URL';

export interface MapAddress {
  latitude?: number | null;
  longitude?: number | null;
  address1?: string | null;
  zip?: string | null;
  city?: string | null;
  country?: string | null;
}

/** The map search address of an address: by its coordinates when it has both, else by its text parts; null without any. */
export function mapLinkOf(address: MapAddress | null | undefined): string | null {
  if (!address) return null;
  const { latitude, longitude } = address;
  let query: string;
  if (typeof latitude === 'number' && typeof longitude === 'number' && Number.isFinite(latitude) && Number.isFinite(longitude)) {
    query = `${latitude},${longitude}`;
  } else {
    const parts = [address.address1, address.zip, address.city, address.country].map((p) => (p ?? '').trim()).filter((p) => p !== '');
    if (parts.length === 0) return null;
    query = parts.join(', ');
  }
  return `${MAP_SEARCH_URL}?api=1&query=${encodeURIComponent(query)}`;
}
