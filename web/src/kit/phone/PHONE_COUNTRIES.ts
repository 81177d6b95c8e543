import type { CountryCode } from 'libphonenumber-js';

/** The countries the phone field offers, in this order. */
export const PHONE_COUNTRIES: readonly CountryCode[] = Object.freeze([
  'FR', 'BE', 'CH', 'LU', 'DE', 'ES', 'IT', 'GB', 'PT', 'NL', 'AT', 'IE', 'PL', 'CZ', 'DK', 'SE', 'NO', 'FI', 'GR', 'RO', 'US', 'CA', 'MA', 'TN', 'DZ',
] as CountryCode[]);
