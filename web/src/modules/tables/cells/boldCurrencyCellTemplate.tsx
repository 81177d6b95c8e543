import type { CellTemplate } from './CellTemplate';
import { currencyCell } from './CurrencyCell';

/** An amount in euros, monospace and semi-bold (totals excluding tax). */
export const boldCurrencyCellTemplate: CellTemplate = (value) => currencyCell(value, 'bold');
