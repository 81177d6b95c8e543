import { getCurrencyFractionDigits } from './getCurrencyFractionDigits';
import { getNumberFormat } from './getNumberFormat';

/**
 * An amount with its currency's decimals and symbol, laid out as the locale does ("1 234,50 €"
 * in French, "€1,234.50" in English). No amount gives the empty text; a currency or locale the
 * engine refuses gives the bare number with the currency's decimals.
 */
export function formatMoney(amount: number | null | undefined, currency = 'EUR', locale = 'fr-FR'): string {
  if (amount === null || amount === undefined) return '';
  try {
    return getNumberFormat(locale, { style: 'currency', currency }).format(amount);
  } catch {
    return amount.toFixed(getCurrencyFractionDigits(currency));
  }
}
