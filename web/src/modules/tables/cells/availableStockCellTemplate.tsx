import { CircleCheck, Info, TrendingDown, TriangleAlert, type LucideIcon } from 'lucide-react';
import type { CellTemplate } from './CellTemplate';
import { formatCellNumber } from './formatCellNumber';
import type { StockLevel } from '../../../core/types/board';
import * as coreOps from '../../../core/ops.generated';

const LOOK: Record<StockLevel, { text: string; box: string; Icon: LucideIcon }> = {
  low: { text: 'text-error', box: 'bg-error/15 text-error', Icon: TrendingDown },
  warning: { text: 'text-warning', box: 'bg-warning/15 text-warning', Icon: TriangleAlert },
  high: { text: 'text-info', box: 'bg-info/15 text-info', Icon: Info },
  ok: { text: 'text-success', box: 'bg-success/15 text-success', Icon: CircleCheck },
};

/** The available quantity in the colour of its stock level, with the level's icon. */
export const availableStockCellTemplate: CellTemplate = (value, record) => {
  const cell = coreOps.availableStockCell(record);
  const look = LOOK[cell.level];
  return (
    <span className="flex items-center justify-end gap-1.5" title={cell.tooltip} data-level={cell.level}>
      <span className={`min-w-0 truncate font-mono font-bold ${look.text}`}>{formatCellNumber(value ?? 0) ?? String(value)}</span>
      <span className={`inline-flex shrink-0 rounded p-0.5 ${look.box}`}>
        <look.Icon className="size-3" aria-hidden />
      </span>
    </span>
  );
};
