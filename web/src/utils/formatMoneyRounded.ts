import { getNumberFormat } from './getNumberFormat';

/** An amount in its currency without decimals ("1 235 €"); no amount gives "—". */
export function formatMoneyRounded(amount: number | null | undefined, currency = 'EUR', locale = 'fr-FR'): string {
  if (amount === null || amount === undefined) return '—';
  try {
    return getNumberFormat(locale, {
      style: 'currency',
      currency,
      minimumFractionDigits: 0,
      maximumFractionDigits: 0,
    }).format(amount);
  } catch {
    return amount.toFixed(0);
  }
}
