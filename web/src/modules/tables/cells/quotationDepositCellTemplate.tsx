import i18next from 'i18next';
import { formatMoney } from '../../../utils/formatMoney';
import type { CellTemplate } from './CellTemplate';
import { interfaceLocale } from '../../../kit/fields/interfaceLocale';
import { Muted } from './Muted';
import * as coreOps from '../../../core/ops.generated';

/** The deposit received, what is still expected and the requested percentage. */
export const quotationDepositCellTemplate: CellTemplate = (value, record) => {
  const cell = coreOps.quotationDepositCell(value ?? null, record);
  if (cell.none) return <Muted>{i18next.t('genericTable:cells.noDeposit')}</Muted>;
  return (
    <span className="flex flex-col items-end leading-tight">
      <span className="font-bold">{formatMoney(cell.deposit, 'EUR', interfaceLocale())}</span>
      {cell.expected && <span className="text-xs text-warning">{cell.expected}</span>}
      {cell.percentage && <span className="text-xs text-base-content/50">{cell.percentage}</span>}
    </span>
  );
};
