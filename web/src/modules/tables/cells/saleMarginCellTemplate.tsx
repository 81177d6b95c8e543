import i18next from 'i18next';
import { TrendingDown, TrendingUp } from 'lucide-react';
import { formatMoney } from '../../../utils/formatMoney';
import type { CellTemplate } from './CellTemplate';
import { formatPercent } from './formatPercent';
import { interfaceLocale } from '../../../kit/fields/interfaceLocale';
import { toCellNumber } from './toCellNumber';
import type { SaleMargin } from '../../../core/types/board';
import * as coreOps from '../../../core/ops.generated';

const BADGE: Record<SaleMargin['tone'], string> = {
  success: 'badge-success',
  warning: 'badge-warning',
  orange: 'bg-orange-400 text-white border-orange-400',
  error: 'badge-error',
};

/** The sale price, with a badge of the margin rate on the cost when there is a cost. */
export const saleMarginCellTemplate: CellTemplate = (value, record) => {
  const m = coreOps.saleMarginOf(record);
  const locale = interfaceLocale();
  const price = formatMoney(toCellNumber(value) ?? 0, 'EUR', locale);
  // In a narrow column the badge gives its room first, then the price is cut with an ellipsis,
  // whole on hover.
  return (
    <span className="flex items-center justify-end gap-1.5">
      <span className="min-w-0 truncate font-mono font-bold" title={price}>
        {price}
      </span>
      {m.showBadge && (
        <span
          className={`badge badge-sm min-w-0 gap-0.5 overflow-hidden [flex-shrink:1000] ${BADGE[m.tone]}`}
          data-tone={m.tone}
          title={i18next.t('genericTable:cells.margin', { margin: formatMoney(m.margin, 'EUR', locale) })}
        >
          {m.tone === 'success' && <TrendingUp className="size-3" aria-hidden />}
          {m.tone === 'error' && <TrendingDown className="size-3" aria-hidden />}
          {formatPercent(m.rate, 1, 1)}
        </span>
      )}
    </span>
  );
};
