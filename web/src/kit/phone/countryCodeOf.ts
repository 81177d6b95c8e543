import type { CountryCode } from 'libphonenumber-js';
import { PHONE_COUNTRIES } from './PHONE_COUNTRIES';

const fold = (text: string) =>
  text
    .normalize('NFD')
    .replace(/[\u0300-\u036f]/g, '')
    .trim()
    .toLowerCase();

let byName: Map<string, CountryCode> | undefined;

/** The offered countries by their folded names in the three interface languages. */
function names(): Map<string, CountryCode> {
  if (byName) return byName;
  byName = new Map();
  for (const language of ['fr', 'en', 'es']) {
    let display: Intl.DisplayNames | undefined;
    try {
      display = new Intl.DisplayNames([language], { type: 'region' });
    } catch {
      continue;
    }
    for (const code of PHONE_COUNTRIES) {
      const name = display.of(code);
      if (name) byName.set(fold(name), code);
    }
  }
  return byName;
}

/**
 * The phone country of an address's country as it is written: a two-letter code ("FR") or
 * a name in French, English or Spanish ("France", "Belgique", "España", "espagne"); null
 * for none or one the phone field does not offer.
 */
export function countryCodeOf(country: unknown): CountryCode | null {
  if (typeof country !== 'string' || country.trim() === '') return null;
  const folded = fold(country);
  const code = folded.toUpperCase() as CountryCode;
  if (folded.length === 2 && PHONE_COUNTRIES.includes(code)) return code;
  return names().get(folded) ?? null;
}
