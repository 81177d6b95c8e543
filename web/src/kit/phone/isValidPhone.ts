import type { CountryCode } from 'libphonenumber-js';
import { parsePhone } from './parsePhone';

/** An empty text is valid; otherwise the library's validity for that country; unreadable is not valid. */
export function isValidPhone(text: string, country: CountryCode): boolean {
  if (text.trim() === '') return true;
  return parsePhone(text, country)?.isValid() ?? false;
}
