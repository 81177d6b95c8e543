import { ChevronDown, ChevronUp } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { drawerHandleName } from '../../kit/entitySheet/drawerHandleName';
import type { DrawerHandleProps } from '../../kit/entitySheet/SheetBottomDrawerConfig';
import { formatMoney } from '../../utils/formatMoney';

const amount = (v: unknown) => (typeof v === 'number' ? v : 0);

/** The lines drawer's handle: the quotation's name (else its number) and sale type, the banner's actions when covered, the totals. */
export function QuotationDrawerHandle({ quotation, saleTypeLabel, handle }: { quotation: EntityRecord; saleTypeLabel: string | null; handle: DrawerHandleProps }) {
  const { t, i18n } = useTranslation('quotationSheet');
  const name = drawerHandleName(quotation.Name, quotation.QuotationNumber, t('drawer.newQuotation'));
  const totals: [string, unknown][] = [
    ['drawer.totalHT', quotation.TotalAmountExcludingTax],
    ['drawer.totalVAT', quotation.TotalVatAmount],
    ['drawer.totalTTC', quotation.TotalAmountIncludingTax],
    ['drawer.paid', quotation.Deposit],
  ];
  return (
    <div className="flex h-full cursor-row-resize items-center gap-4 px-4" onMouseDown={handle.onDragStart} data-quotation-drawer-handle>
      <div className="flex min-w-[6rem] flex-col">
        <span className="truncate font-semibold" title={name} data-handle-name>{name}</span>
        <span className="truncate text-xs text-base-content/60" data-handle-sale-type>{saleTypeLabel ?? t('drawer.typeUndefined')}</span>
      </div>
      <div className="flex-1" onMouseDown={(e) => e.stopPropagation()}>
        {handle.bannerActions}
      </div>
      <button
        type="button"
        className="btn btn-ghost btn-sm"
        onMouseDown={(e) => e.stopPropagation()}
        onClick={handle.toggle}
        aria-label={t('lines.sectionTitle')}
        data-drawer-toggle
      >
        {handle.isOpen ? <ChevronDown className="h-4 w-4" /> : <ChevronUp className="h-4 w-4" />}
      </button>
      {totals.map(([key, value]) => (
        <div key={key} className="flex flex-col items-end" data-handle-total={key}>
          <span className="text-[0.65rem] text-base-content/60">{t(key)}</span>
          <span className="font-bold">{formatMoney(amount(value), 'EUR', i18n.language)}</span>
        </div>
      ))}
    </div>
  );
}
