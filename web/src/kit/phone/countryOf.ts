import { type CountryCode, parsePhoneNumberFromString } from 'libphonenumber-js';

/** The region of an international number; null when unreadable. */
export function countryOf(text: string): CountryCode | null {
  const trimmed = text.trim();
  if (!trimmed.startsWith('+')) return null;
  return parsePhoneNumberFromString(trimmed)?.country ?? null;
}
