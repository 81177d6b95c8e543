import type { StoredAuthData } from '../storage/StoredAuthData';

/** A stored session counts when its token, user and expiry are there and the expiry is still ahead. */
export function isStoredSessionValid(data: StoredAuthData, now: number = Date.now()): boolean {
  if (!data.token || !data.user || !data.tokenExpires) return false;
  const expires = Date.parse(data.tokenExpires);
  return Number.isFinite(expires) && expires > now;
}
