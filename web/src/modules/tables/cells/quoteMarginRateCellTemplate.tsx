import { mirrorOf } from '../../../data/stores/mirrorOf';
import { hasStore } from '../../../data/stores/storeRegistry';
import { parameterValue } from '../../../kit/form/parameterValue';
import type { CellTemplate } from './CellTemplate';
import { percentCellTemplate } from './percentCellTemplate';
import { toCellNumber } from './toCellNumber';

/** The company's minimum, as of the parameter store's change counter it was read at. */
let kept: { version: number; minimum: number | null } | undefined;

// Read as the quotation's sheets read it (the line editor, the calculations tab): from the
// parameter store, so the cells and the sheet flag the same lines.
const readMinimum = () => toCellNumber(parameterValue('minimumQuoteMarginRate'));

/**
 * The company's minimum margin rate, asked of the core once for each change of the parameter
 * store rather than once for each cell: the five rate columns of every row a scroll brings in
 * asked it again and again for the same answer. No parameter store: no minimum.
 */
function minimumQuoteMarginRate(): number | null {
  if (!hasStore('parameter')) return null;
  const version = mirrorOf('parameter').version;
  if (kept?.version !== version) kept = { version, minimum: readMinimum() };
  return kept.minimum;
}

/** A quotation line's margin rate, bold in the error colour below the company's minimum. */
export const quoteMarginRateCellTemplate: CellTemplate = (value, record) => {
  const cell = percentCellTemplate(value, record);
  const minimum = minimumQuoteMarginRate();
  if (minimum === null || (toCellNumber(value) ?? 0) >= minimum) return cell;
  return (
    <span className="font-bold text-error" data-below-minimum>
      {cell}
    </span>
  );
};
