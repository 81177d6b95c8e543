import i18next from 'i18next';
import type { CellTemplate } from './CellTemplate';

/** The quotation number in a monospace badge, "N/A" when it has none. */
export const quotationNumberCellTemplate: CellTemplate = (value) => (
  <span className="badge badge-ghost badge-sm font-mono">
    {value === null || value === undefined || value === '' ? i18next.t('genericTable:cells.notAvailable') : String(value)}
  </span>
);
