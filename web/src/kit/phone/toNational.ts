import type { CountryCode } from 'libphonenumber-js';
import { parsePhone } from './parsePhone';

/** The national presentation; the empty text stays empty; an unreadable text is returned unchanged. */
export function toNational(text: string, country: CountryCode): string {
  if (text.trim() === '') return '';
  return parsePhone(text, country)?.formatNational() ?? text;
}
