import i18next from 'i18next';
import type { CellTemplate } from './CellTemplate';

/** An article's reference in an info monospace badge, "N/A" without one. */
export const articleReferenceCellTemplate: CellTemplate = (value) => (
  <span className="badge badge-info badge-sm font-mono">
    {value === null || value === undefined || value === '' ? i18next.t('genericTable:cells.notAvailable') : String(value)}
  </span>
);
