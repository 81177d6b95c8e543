import type { CellTemplate } from './CellTemplate';
import { CurrencyCell } from './CurrencyCell';

/** An amount in euros, monospace; an empty amount shows 0 €. */
export const currencyCellTemplate: CellTemplate = (value) => <CurrencyCell value={value} emphasis="plain" />;
