import { formatAmount } from '../../../utils/formatAmount';
import { interfaceLocale } from './interfaceLocale';

/** An amount with the euro's two decimals in the interface language, without symbol; "" for nothing. */
export function formatReportAmount(amount: number | null | undefined): string {
  return formatAmount(amount, 'EUR', interfaceLocale());
}
