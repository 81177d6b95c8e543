import i18next from 'i18next';
import type { CellTemplate } from './CellTemplate';
import { Muted } from './Muted';
import * as coreOps from '../../../core/ops.generated';

/** The quotation's discount rate and amount, or "Aucune". */
export const quotationDiscountCellTemplate: CellTemplate = (value, record) => {
  const cell = coreOps.quotationDiscountCell(value ?? null, record);
  if (cell.none) return <Muted>{i18next.t('genericTable:cells.noDiscount')}</Muted>;
  return (
    <span className="flex flex-col items-end leading-tight">
      {cell.rate && <span className="badge badge-sm badge-accent">{cell.rate}</span>}
      {cell.amount && <span className="text-xs">{cell.amount}</span>}
    </span>
  );
};
