import { callCore } from '../../../core/callCore';
import type { CellTemplate } from './CellTemplate';
import { percentCellTemplate } from './percentCellTemplate';
import { toCellNumber } from './toCellNumber';

/** A quotation line's margin rate, bold in the error colour below the company's minimum. */
export const quoteMarginRateCellTemplate: CellTemplate = (value, record) => {
  const cell = percentCellTemplate(value, record);
  const minimum = toCellNumber(callCore<unknown>('getTypedValue', 'minimumQuoteMarginRate'));
  if (minimum === null || (toCellNumber(value) ?? 0) >= minimum) return cell;
  return (
    <span className="font-bold text-error" data-below-minimum>
      {cell}
    </span>
  );
};
