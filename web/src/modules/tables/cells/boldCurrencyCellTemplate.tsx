import type { CellTemplate } from './CellTemplate';
import { CurrencyCell } from './CurrencyCell';

/** An amount in euros, monospace and semi-bold (totals excluding tax). */
export const boldCurrencyCellTemplate: CellTemplate = (value) => <CurrencyCell value={value} emphasis="bold" />;
