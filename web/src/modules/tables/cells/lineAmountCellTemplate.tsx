import type { CellTemplate } from './CellTemplate';
import { currencyCellTemplate } from './currencyCellTemplate';
import { hideCellWhen } from './hideCellWhen';
import { isCommentLine } from './isCommentLine';
import { isZeroValue } from './isZeroValue';

/** A line's total; on a comment line only when it is not zero (a sub-total). */
export const lineAmountCellTemplate: CellTemplate = hideCellWhen(
  (record, value) => isCommentLine(record) && isZeroValue(value),
  currencyCellTemplate,
);
