import type { CellTemplate } from './CellTemplate';
import { CurrencyCell } from './CurrencyCell';

/** An amount in euros, monospace, semi-bold and in the primary colour (totals including tax). */
export const primaryCurrencyCellTemplate: CellTemplate = (value) => <CurrencyCell value={value} emphasis="primary" />;
