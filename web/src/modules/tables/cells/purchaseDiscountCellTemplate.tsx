import i18next from 'i18next';
import { formatMoney } from '../../../utils/formatMoney';
import type { CellTemplate } from './CellTemplate';
import { interfaceLocale } from '../../../kit/fields/interfaceLocale';
import * as coreOps from '../../../core/ops.generated';

/** The purchase price, with the discount on the public price when it is below it. */
export const purchaseDiscountCellTemplate: CellTemplate = (value, record) => {
  const d = coreOps.purchaseDiscountOf(value ?? null, record);
  const locale = interfaceLocale();
  const shown = d.discount === null ? 0 : Math.round(d.discount);
  return (
    <span className="flex items-center justify-end gap-1.5">
      <span className="min-w-0 truncate font-mono" title={formatMoney(d.purchase, 'EUR', locale)}>
        {formatMoney(d.purchase, 'EUR', locale)}
      </span>
      {d.discount !== null && shown !== 0 && (
        <span
          className="badge badge-info badge-sm min-w-0 overflow-hidden [flex-shrink:1000]"
          title={i18next.t('genericTable:cells.publicPrice', { price: formatMoney(d.publicPrice, 'EUR', locale) })}
        >
          {`-${shown}%`}
        </span>
      )}
    </span>
  );
};
