import i18next from 'i18next';
import type { CellTemplate } from './CellTemplate';
import { formatCellDate } from './formatCellDate';
import { formatCellTime } from './formatCellTime';
import { Muted } from './Muted';
import { readCellDate } from './readCellDate';

/** The date as DD/MM/YYYY and the time as HH:MM. */
export const dateTimeCellTemplate: CellTemplate = (value) => {
  if (value === null || value === undefined || value === '')
    return <Muted>{i18next.t('genericTable:cells.notDefinedDateTime')}</Muted>;
  const date = readCellDate(value);
  if (date === null) return <span className="text-xs text-error">{i18next.t('genericTable:cells.invalid', { value: String(value) })}</span>;
  return <span className="text-sm">{`${formatCellDate(date)} ${formatCellTime(date)}`}</span>;
};
