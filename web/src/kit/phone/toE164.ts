import type { CountryCode } from 'libphonenumber-js';
import { parsePhone } from './parsePhone';

/** The E.164 form; null for an empty or unreadable text. */
export function toE164(text: string, country: CountryCode): string | null {
  return parsePhone(text, country)?.number ?? null;
}
