import { getCurrencyFractionDigits } from './getCurrencyFractionDigits';
import { getNumberFormat } from './getNumberFormat';

/** An amount with exactly its currency's decimals, grouped as the locale groups, without symbol. */
export function formatAmount(amount: number | null | undefined, currency = 'EUR', locale = 'fr-FR'): string {
  if (amount === null || amount === undefined) return '';
  const digits = getCurrencyFractionDigits(currency);
  try {
    return getNumberFormat(locale, { minimumFractionDigits: digits, maximumFractionDigits: digits }).format(amount);
  } catch {
    return amount.toFixed(digits);
  }
}
