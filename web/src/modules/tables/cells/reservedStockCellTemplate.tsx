import i18next from 'i18next';
import { TriangleAlert } from 'lucide-react';
import type { CellTemplate } from './CellTemplate';
import { QuantityToneCell } from './QuantityToneCell';
import * as coreOps from '../../../core/ops.generated';

/** The reserved quantity, in the warning colour when it exceeds what is available. */
export const reservedStockCellTemplate: CellTemplate = (value, record) => {
  const tone = coreOps.reservedStockTone(record);
  const over = tone === 'warning';
  return (
    <QuantityToneCell
      value={value}
      tone={tone}
      icon={over ? <TriangleAlert className="size-3" aria-hidden /> : undefined}
      title={over ? i18next.t('genericTable:cells.reservedOverAvailable') : undefined}
    />
  );
};
