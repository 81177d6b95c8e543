import { TrendingUp } from 'lucide-react';
import type { CellTemplate } from './CellTemplate';
import { QuantityToneCell } from './QuantityToneCell';
import * as coreOps from '../../../core/ops.generated';

/** The maximum stock, in the info colour with a rising mark when it is exceeded. */
export const maximumStockCellTemplate: CellTemplate = (value, record) => {
  const tone = coreOps.maximumStockTone(record);
  return <QuantityToneCell value={value} tone={tone} icon={tone === 'info' ? <TrendingUp className="size-3" aria-hidden /> : undefined} />;
};
