import i18next from 'i18next';
import type { CellTemplate } from './CellTemplate';
import { formatCellDate } from './formatCellDate';
import { Muted } from './Muted';
import { readCellDate } from './readCellDate';

const FRENCH_DATE = /^\d{2}\/\d{2}\/\d{4}$/;

/** The date as DD/MM/YYYY; a text already written so is shown as it is. */
export const dateCellTemplate: CellTemplate = (value) => {
  if (value === null || value === undefined || value === '') return <Muted>{i18next.t('genericTable:cells.notDefined')}</Muted>;
  if (typeof value === 'string' && FRENCH_DATE.test(value)) return <span className="text-sm">{value}</span>;
  const date = readCellDate(value);
  if (date === null) return <span className="text-xs text-error">{i18next.t('genericTable:cells.invalidDate', { value: String(value) })}</span>;
  return <span className="text-sm">{formatCellDate(date)}</span>;
};
