import { TriangleAlert } from 'lucide-react';
import type { CellTemplate } from './CellTemplate';
import { QuantityToneCell } from './QuantityToneCell';
import * as coreOps from '../../../core/ops.generated';

/** The minimum quantity, red with an alert below it, orange close to it. */
export const minimumQuantityCellTemplate: CellTemplate = (value, record) => {
  const tone = coreOps.minimumQuantityTone(record);
  return (
    <QuantityToneCell value={value} tone={tone} icon={tone === 'error' ? <TriangleAlert className="size-3" aria-hidden /> : undefined} />
  );
};
