import type { CellTemplate } from './CellTemplate';
import { formatPercent } from './formatPercent';
import { toCellNumber } from './toCellNumber';

/** The stored rate as a percentage (20 shows 20 %), 0 when it is not a number; monospace. */
export const percentCellTemplate: CellTemplate = (value) => (
  <span className="font-mono">{formatPercent(toCellNumber(value) ?? 0)}</span>
);
