import { type CountryCode, parsePhoneNumberFromString } from 'libphonenumber-js';

/** A trimmed phone text parsed: as international when it begins with "+", else in `country`. */
export function parsePhone(text: string, country: CountryCode) {
  const trimmed = text.trim();
  if (trimmed === '') return undefined;
  return parsePhoneNumberFromString(trimmed, trimmed.startsWith('+') ? undefined : country);
}
