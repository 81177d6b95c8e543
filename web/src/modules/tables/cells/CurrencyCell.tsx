import { formatMoney } from '../../../utils/formatMoney';
import { interfaceLocale } from './interfaceLocale';
import { toCellNumber } from './toCellNumber';

export type CurrencyEmphasis = 'plain' | 'bold' | 'primary';

const CLASSES: Record<CurrencyEmphasis, string> = {
  plain: 'font-mono',
  bold: 'font-mono font-semibold',
  primary: 'font-mono font-semibold text-primary',
};

/** An amount in euros in the interface language; an empty amount shows as 0. */
export function CurrencyCell({ value, emphasis }: { value: unknown; emphasis: CurrencyEmphasis }) {
  return <span className={CLASSES[emphasis]}>{formatMoney(toCellNumber(value) ?? 0, 'EUR', interfaceLocale())}</span>;
}
