import type { CellTemplate } from './CellTemplate';
import { currencyCell } from './CurrencyCell';

/** An amount in euros, monospace, semi-bold and in the primary colour (totals including tax). */
export const primaryCurrencyCellTemplate: CellTemplate = (value) => currencyCell(value, 'primary');
