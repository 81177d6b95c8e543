import type { ReactElement } from 'react';
import { formatMoney } from '../../../utils/formatMoney';
import { interfaceLocale } from '../../../kit/fields/interfaceLocale';
import { toCellNumber } from './toCellNumber';

export type CurrencyEmphasis = 'plain' | 'bold' | 'primary';

const CLASSES: Record<CurrencyEmphasis, string> = {
  plain: 'font-mono',
  bold: 'font-mono font-semibold',
  primary: 'font-mono font-semibold text-primary',
};

/**
 * An amount in euros in the interface language; an empty amount shows as 0. A plain span of
 * text, not a component of its own, so that a table cell takes its class and draws the text
 * itself (one element fewer in each amount cell a scroll mounts).
 */
export function currencyCell(value: unknown, emphasis: CurrencyEmphasis): ReactElement {
  return <span className={CLASSES[emphasis]}>{formatMoney(toCellNumber(value) ?? 0, 'EUR', interfaceLocale())}</span>;
}
