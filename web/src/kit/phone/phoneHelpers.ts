// Phone numbers through libphonenumber-js: a text beginning with "+" is read as international,
// any other with the current country.
import { type CountryCode, parsePhoneNumberFromString } from 'libphonenumber-js';

function parse(text: string, country: CountryCode) {
  const trimmed = text.trim();
  if (trimmed === '') return undefined;
  return parsePhoneNumberFromString(trimmed, trimmed.startsWith('+') ? undefined : country);
}

/** The E.164 form; null for an empty or unreadable text. */
export function toE164(text: string, country: CountryCode): string | null {
  return parse(text, country)?.number ?? null;
}

/** The national presentation; the empty text stays empty; an unreadable text is returned unchanged. */
export function toNational(text: string, country: CountryCode): string {
  if (text.trim() === '') return '';
  return parse(text, country)?.formatNational() ?? text;
}

/** The region of an international number; null when unreadable. */
export function countryOf(text: string): CountryCode | null {
  const trimmed = text.trim();
  if (!trimmed.startsWith('+')) return null;
  return parsePhoneNumberFromString(trimmed)?.country ?? null;
}

/** An empty text is valid; otherwise the library's validity for that country; unreadable is not valid. */
export function isValidPhone(text: string, country: CountryCode): boolean {
  if (text.trim() === '') return true;
  return parse(text, country)?.isValid() ?? false;
}
