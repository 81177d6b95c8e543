import i18next from 'i18next';
import type { CellTemplate } from './CellTemplate';

/** The quotation's name in bold (or "Sans titre") over its description, on one line. */
export const quotationNameCellTemplate: CellTemplate = (value, record) => {
  const name = value === null || value === undefined || value === '' ? i18next.t('genericTable:cells.untitled') : String(value);
  const description = record.Description;
  return (
    <span className="flex min-w-0 flex-col leading-tight">
      <span className="truncate font-bold">{name}</span>
      {typeof description === 'string' && description !== '' && (
        <span className="truncate text-xs text-base-content/70">{description}</span>
      )}
    </span>
  );
};
