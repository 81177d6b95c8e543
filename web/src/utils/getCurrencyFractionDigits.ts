import { getNumberFormat } from './getNumberFormat';

/** The usual number of decimals of a currency (0 for JPY, 3 for KWD); 2 when the engine does not know it. */
export function getCurrencyFractionDigits(currency: string): number {
  try {
    return getNumberFormat('en', { style: 'currency', currency }).resolvedOptions().maximumFractionDigits ?? 2;
  } catch {
    return 2;
  }
}
