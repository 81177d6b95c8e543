import type { CellTemplate } from './CellTemplate';
import { currencyCell } from './CurrencyCell';

/** An amount in euros, monospace; an empty amount shows 0 €. */
export const currencyCellTemplate: CellTemplate = (value) => currencyCell(value, 'plain');
