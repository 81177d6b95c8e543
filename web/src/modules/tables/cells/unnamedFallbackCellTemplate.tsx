import i18next from 'i18next';
import type { CellTemplate } from './CellTemplate';

/** The value in bold, or "Sans nom" when it is empty. */
export const unnamedFallbackCellTemplate: CellTemplate = (value) => (
  <span className="font-bold">
    {value === null || value === undefined || value === '' ? i18next.t('genericTable:cells.unnamed') : String(value)}
  </span>
);
