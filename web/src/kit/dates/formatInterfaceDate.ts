import i18next from 'i18next';
import { getDateFormat } from './getDateFormat';
import { intlLocaleOf } from '../fields/intlLocaleOf';
import { localDateOf } from './localDateOf';

/**
 * A date as the interface language writes it in titles and banners, with its four-digit
 * year ("25/12/2026" in each of French, English and Spanish): a yyyy-mm-dd text is that
 * calendar day, a date-time text its local day. The empty text for none or no date.
 */
export function formatInterfaceDate(value: Date | string | null | undefined, language: string = i18next.resolvedLanguage ?? i18next.language ?? 'fr'): string {
  const date = typeof value === 'string' ? localDateOf(value) : value;
  if (!date || Number.isNaN(date.getTime())) return '';
  return getDateFormat(intlLocaleOf(language)).format(date);
}
