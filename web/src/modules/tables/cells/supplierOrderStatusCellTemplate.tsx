import i18next from 'i18next';
import { CircleCheck, Info } from 'lucide-react';
import type { CellTemplate } from './CellTemplate';

/** A check when the supplier order is closed, else an info mark when it is partly received. */
export const supplierOrderStatusCellTemplate: CellTemplate = (_value, record) => {
  if (record.Closed === true)
    return <CircleCheck className="size-4 text-success" aria-label={i18next.t('genericTable:cells.orderClosed')} />;
  if (record.Partial === true) return <Info className="size-4 text-info" aria-label={i18next.t('genericTable:cells.orderPartial')} />;
  return null;
};
