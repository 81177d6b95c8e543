import { ChevronDown, ChevronUp } from 'lucide-react';
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { useFilteredStore } from '../../data/hooks/useFilteredStore';
import { useStoreVersion } from '../../data/hooks/useStoreVersion';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { drawerHandleName } from '../../kit/entitySheet/drawerHandleName';
import type { DrawerHandleProps } from '../../kit/entitySheet/SheetBottomDrawerConfig';
import { parameterValue } from '../../kit/form/parameterValue';
import { formatMoney } from '../../utils/formatMoney';
import * as coreOps from '../../modules/invoices/coreOps';

const amount = (v: unknown) => (typeof v === 'number' ? v : 0);

/** The invoice's margin over its lines (crossed-out lines left out) and its total without tax. */
export function useInvoiceMargin(invoice: EntityRecord): { margin: number; marginPercent: number } {
  const id = typeof invoice.Id === 'string' ? invoice.Id : '\u0000';
  const lineStore = getStoreByName('invoiceLine');
  const lines = useFilteredStore(lineStore, 'InvoiceId', id);
  const parameters = useStoreVersion(getStoreByName('parameter'));
  const options = useMemo(
    () => ({ labourIncludedInSalePrice: parameterValue('estimatedTimeOnQuote') === true, marginOnSale: parameterValue('brandMargin') === 'Q' }),
    [parameters],
  );
  const live = lines.filter((l) => !lineStore?.isItemDeleted(String(l.Id)));
  return coreOps.marginFromPrices(live, amount(invoice.TotalAmountWithoutTax), options);
}

/** The lines drawer's handle: the invoice's name (else its number) and margin, the banner's actions when covered, the amounts. */
export function InvoiceDrawerHandle({ invoice, handle }: { invoice: EntityRecord; handle: DrawerHandleProps }) {
  const { t, i18n } = useTranslation('invoiceSheet');
  const money = (v: unknown) => formatMoney(amount(v), 'EUR', i18n.language);
  const name = drawerHandleName(invoice.Name, invoice.InvoiceNumber, t('drawer.newInvoice'));
  const margin = useInvoiceMargin(invoice);
  const percent = new Intl.NumberFormat(i18n.language, { minimumFractionDigits: 2, maximumFractionDigits: 2 }).format(margin.marginPercent);
  const totals: [string, unknown, string?][] = [
    ['drawer.totalHT', invoice.TotalAmountWithoutTax],
    ['drawer.totalVAT', invoice.TotalVatAmount],
    ['drawer.totalTTC', invoice.TotalAmountIncludingTax],
    ...(amount(invoice.AdvanceInvoiceAmount) !== 0 ? [['drawer.advances', invoice.AdvanceInvoiceAmount] as [string, unknown]] : []),
    ['drawer.paid', invoice.PaidAmount],
    ['drawer.netToPay', invoice.NetToPay, 'text-primary'],
  ];
  return (
    <div className="flex h-full cursor-row-resize items-center gap-4 px-4 @max-[56rem]/handle:gap-2" onMouseDown={handle.onDragStart} data-invoice-drawer-handle>
      <div className="flex min-w-[6rem] flex-col">
        <span className="truncate font-semibold" title={name} data-handle-name>{name}</span>
        <span className="truncate text-xs text-base-content/60" data-handle-margin>
          {t('drawer.margin', { amount: money(margin.margin), percent })}
        </span>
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
      {totals.map(([key, value, colour]) => (
        <div key={key} className="flex flex-col items-end" data-handle-total={key}>
          <span className="text-[0.65rem] text-base-content/60">{t(key)}</span>
          <span className={`font-bold @max-[56rem]/handle:text-sm ${colour ?? ''}`}>{money(value)}</span>
        </div>
      ))}
    </div>
  );
}
